// The password vault at the window's smallest size (900 × 620) in the real shell: the row buttons stay in view
// without scrolling sideways, revealing a password moves no column, and a row without an address keeps its buttons
// in line with the others.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';

import { frontEndMounted, makeProfile, pressKeys, startApp, typeText, unlockWith } from '../harness.mjs';

const password = 'velora-test';
const verifier = 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM=';
const entries = [
  { title: 'Hostinger — müşteri paneli (ana hesap, faturalar)', url: 'hpanel.hostinger.com', username: 'ayse.kaya@ornek-ajans.com.tr', password: 'Zx9!qL2#vB7$mN4@tR8&' },
  { title: 'FTP', url: '', username: 'ftpuser', password: 'kisa' },
  { title: 'Alan adı kayıt firması', url: 'panel.example.com', username: 'ajans', password: 'orta-uzunlukta-parola-2026' },
];

let profile;
let app;

const mainWindow = () => app.nativeWindows().find((w) => w.name === 'Velora CRM');

async function resize(width, height) {
  execFileSync('xdotool', ['windowsize', '--sync', mainWindow().id, String(width), String(height)]);
  await app.waitFor(`innerWidth === ${width} && innerHeight === ${height}`);
}

// Types into a field the way React sees a user's input.
function fill(index, value) {
  return app.execute(`const field = document.querySelectorAll('.vault-dialog input')[arguments[0]];
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, arguments[1]);
    field.dispatchEvent(new Event('input', { bubbles: true }));`, [index, value]);
}

const clickButtonWithText = (scope, text) => app.execute(`[...document.querySelectorAll(arguments[0] + ' button')]
  .find((b) => b.textContent.trim() === arguments[1]).click();`, [scope, text]);

// Where the table's columns and every row's buttons are, and whether anything lies outside the table's view.
const layout = () => app.execute(`const view = document.querySelector('.table-scroll');
  const frame = view.getBoundingClientRect();
  const rows = [...view.querySelectorAll('tbody tr')].map((tr) => [...tr.querySelector('.ta-r').children]
    .map((b) => Math.round(b.getBoundingClientRect().left)));
  return {
    sideways: view.scrollWidth > view.clientWidth,
    columns: [...view.querySelectorAll('thead th')].map((th) => Math.round(th.getBoundingClientRect().left)),
    rows,
    lastButtonInView: [...view.querySelectorAll('tbody .ta-r')].every((cell) =>
      cell.lastElementChild.getBoundingClientRect().right <= frame.right),
  };`);

// A fresh start of the page in the language, through the lock screen and the vault's section lock.
async function openVault(lang) {
  await app.execute(`localStorage.setItem('velora:lock', arguments[0]); localStorage.setItem('velora:lang', arguments[1]);
    location.reload();`, [verifier, lang]);
  await app.waitFor(frontEndMounted);
  await app.waitFor(`document.querySelector('.lock-form')?.dataset.fingerprint === 'absent'`);
  await unlockWith(app, password);
  await app.click(`.rail .rail-btn[aria-label="${lang === 'tr' ? 'Şifre Kasası' : 'Password Vault'}"]`);
  await app.waitFor(`document.querySelector('.section-lock .lock-input') !== null`);
  await app.click('.section-lock .lock-input');
  typeText(mainWindow(), password);
  pressKeys(mainWindow(), 'Return');
  await app.waitFor(`document.querySelector('.vault-table, .notes-empty') !== null`);
}

before(async () => {
  profile = await makeProfile();
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
  await openVault('tr');
  for (const [n, entry] of entries.entries()) {
    await clickButtonWithText('.screen-col', 'Kayıt ekle');
    await app.waitFor(`document.querySelector('.vault-dialog') !== null`);
    await fill(0, entry.title);
    await fill(1, entry.url);
    await fill(2, entry.username);
    await fill(3, entry.password);
    await clickButtonWithText('.vault-dialog', 'Kaydet');
    await app.waitFor(`document.querySelector('.vault-dialog') === null && document.querySelectorAll('.vault-table tbody tr').length === ${n + 1}`);
  }
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

describe('vault at the smallest window', () => {
  test('row buttons in view without a sideways scroll bar, in line in every row, columns still on reveal', async () => {
    await resize(900, 620);
    const closed = await layout();
    assert.equal(closed.sideways, false);
    assert.equal(closed.lastButtonInView, true);
    // Every row has its four places, the one without an address included, at the same positions.
    for (const row of closed.rows) assert.deepEqual(row, closed.rows[0]);
    assert.equal(closed.rows[0].length, 4);
    await app.screenshot('vault-900-tr.png');

    // Reveal the longest password: it wraps inside its column; no column moves.
    await app.execute(`document.querySelectorAll('.vault-table tbody tr')[2].querySelector('.ta-r button').click();`);
    await app.waitFor(`[...document.querySelectorAll('.vault-table .vault-pw')].some((td) => td.textContent.includes('Zx9!'))`);
    const revealed = await layout();
    assert.deepEqual(revealed.columns, closed.columns);
    assert.equal(revealed.sideways, false);
    await app.screenshot('vault-900-tr-revealed.png');

  });

  test('the same in English, and at the default size', async () => {
    await openVault('en');
    await app.waitFor(`document.querySelector('.sec-head .h')?.textContent === 'Password Vault'`);
    await resize(900, 620);
    const narrow = await layout();
    assert.equal(narrow.sideways, false);
    assert.equal(narrow.lastButtonInView, true);
    await app.screenshot('vault-900-en.png');
    await resize(1180, 780);
    const wide = await layout();
    assert.equal(wide.sideways, false);
    for (const row of wide.rows) assert.deepEqual(row, wide.rows[0]);
    await app.screenshot('vault-1180-en.png');
  });
});
