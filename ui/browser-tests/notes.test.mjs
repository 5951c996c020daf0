// The notes screen in Chromium against the built front end: folders and nesting by drag, notes moved by drag,
// pinning, trash and restore, emptying the trash, and a reminder in the past that notifies and clears itself.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const password = 'not-parola-1';
let app;
let page;
let errors;
let shot;

// Records every notification the page creates, then lets the real one show it.
function recordNotifications() {
  const Real = window.Notification;
  window.__notices = [];
  window.Notification = class extends Real {
    constructor(title, options) {
      super(title, options);
      window.__notices.push({ title, body: options?.body ?? '' });
    }
  };
}

async function unlock(label = 'Parola') {
  const field = page.getByLabel(label, { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.notes-layout').waitFor();
}

before(async () => {
  app = await openApp({ permissions: ['notifications'] });
  ({ page, errors, shot } = app);
  await page.context().addInitScript(recordNotifications);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByText('Devam etmek için parolanı gir').waitFor();
  // The recorder takes effect from the next load on.
  await page.reload();
  await unlock();
});

after(() => app?.close());

const stored = async () => JSON.parse(await page.evaluate(storedStoreText));
const folderRow = (name) => page.locator('.folder-item', { has: page.locator('.fi-name', { hasText: name }) });
const noteRow = (title) => page.locator('.note-item', { has: page.locator('.ni-title', { hasText: title }) });
const count = (name) => folderRow(name).locator('.fi-count').textContent();

async function dragBetween(from, to, { viaGrip = false } = {}) {
  const source = viaGrip ? from.locator('.ni-grip') : from;
  await from.hover();
  const a = await source.boundingBox();
  const b = await to.boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(a.x + a.width / 2 + 8, a.y + a.height / 2 + 8, { steps: 2 });
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 4 });
  await page.mouse.up();
}

async function addFolder(name) {
  await page.getByRole('button', { name: 'Klasör ekle' }).click();
  await page.getByPlaceholder('Klasör adı…').fill(name);
  await page.getByPlaceholder('Klasör adı…').press('Enter');
  await folderRow(name).waitFor();
}

async function addNote(title) {
  await page.getByRole('button', { name: 'Yeni not' }).click();
  await page.locator('.doc-title').fill(title);
  await noteRow(title).waitFor();
}

async function menuItem(title, label) {
  await noteRow(title).click({ button: 'right' });
  await page.locator('.ctx-menu').getByRole('button', { name: label, exact: true }).click();
}

test('folders nest by dragging', async () => {
  await addFolder('Müşteriler');
  await addFolder('Acme');
  await dragBetween(folderRow('Acme'), folderRow('Müşteriler'));
  const { folders } = await stored();
  const parent = folders.find((f) => f.name === 'Müşteriler');
  assert.equal(folders.find((f) => f.name === 'Acme').parentId, parent.id);
  assert.equal(await folderRow('Acme').evaluate((el) => el.style.paddingLeft), '24px');
  // A folder dropped into its own subfolder stays where it is.
  await dragBetween(folderRow('Müşteriler'), folderRow('Acme'));
  assert.equal((await stored()).folders.find((f) => f.name === 'Müşteriler').parentId, null);
});

test('notes are made, moved into a folder by their grip, and pinned', async () => {
  await addNote('Teklif');
  await addNote('Toplantı');
  await dragBetween(noteRow('Teklif'), folderRow('Acme'), { viaGrip: true });
  assert.equal(await count('Acme'), '1');
  await folderRow('Acme').click();
  await noteRow('Teklif').waitFor();
  assert.equal(await page.locator('.group-label').last().textContent(), 'Acme');
  await page.locator('.folder-item', { hasText: 'Tüm Notlar' }).click();
  await noteRow('Toplantı').hover();
  await noteRow('Toplantı').getByRole('button', { name: 'Sabitle' }).click();
  await page.locator('.group-label', { hasText: 'Sabitlenmiş' }).waitFor();
  assert.equal((await stored()).notes.find((n) => n.title === 'Toplantı').pinned, true);
  await shot('notes-screen');
});

test('a note goes to the trash and back, and the trash empties', async () => {
  await menuItem('Teklif', 'Çöp kutusuna at');
  await page.getByRole('dialog', { name: 'Notu sil' }).getByRole('button', { name: 'Sil' }).click();
  await page.locator('[data-folder-id="__trash__"]').click();
  await noteRow('Teklif').getByRole('button', { name: 'Geri al' }).click();
  await page.getByText('Çöp kutusu boş.').waitFor();
  assert.equal(await count('Acme'), '1');

  await page.locator('.folder-item', { hasText: 'Tüm Notlar' }).click();
  await menuItem('Teklif', 'Çöp kutusuna at');
  await page.getByRole('dialog').getByRole('button', { name: 'Sil' }).click();
  await page.locator('[data-folder-id="__trash__"]').click();
  await page.getByText('1 not çöpte').waitFor();
  await shot('notes-trash');
  await page.getByRole('button', { name: 'Çöpü boşalt' }).click();
  await page.getByRole('dialog').getByRole('button', { name: 'Sil' }).click();
  await page.getByText('Çöp kutusu boş.').waitFor();
  assert.ok(!(await stored()).notes.some((n) => n.title === 'Teklif'));
});

test('a reminder in the past notifies and then leaves the note', async () => {
  await page.locator('.folder-item', { hasText: 'Tüm Notlar' }).click();
  // A press on "İptal" right after a digit lands there, though the field then names its unfinished entry.
  await menuItem('Toplantı', 'Hatırlatıcı kur');
  await page.keyboard.type('3');
  await page.getByRole('dialog').getByRole('button', { name: 'İptal' }).click();
  await page.getByRole('dialog').waitFor({ state: 'detached' });
  await menuItem('Toplantı', 'Hatırlatıcı kur');
  const parts = page.getByRole('dialog').locator('input.df-part');
  const shown = () => parts.evaluateAll((inputs) => inputs.map((i) => i.value));
  // An empty field shows no value, only what each part wants.
  assert.deepEqual(await shown(), ['', '', '', '', '']);
  assert.deepEqual(await parts.evaluateAll((inputs) => inputs.map((i) => i.placeholder)), ['gg', 'aa', 'yyyy', 'ss', 'dd']);
  await shot('notes-reminder-empty');
  // The hour alone: "Kur" names it at the field and the dialog stays.
  await parts.nth(3).click();
  await page.keyboard.type('09');
  await page.getByRole('button', { name: 'Kur' }).click();
  await page.getByRole('alert').filter({ hasText: 'Tarih ve saat eksik ya da geçersiz.' }).waitFor();
  assert.equal(await page.getByRole('dialog').count(), 1);
  await shot('notes-reminder-partial');
  // Digits typed in a row fill every part.
  await parts.nth(0).click();
  await page.keyboard.type('010520240930');
  assert.deepEqual(await shown(), ['01', '05', '2024', '09', '30']);
  await page.getByRole('alert').waitFor({ state: 'detached' });
  await shot('notes-reminder');
  await page.getByRole('button', { name: 'Kur' }).click();
  await page.getByRole('dialog').waitFor({ state: 'detached' });
  await noteRow('Toplantı').locator('.ni-rem').waitFor();
  // The service checks every 20 s.
  await page.waitForFunction(() => window.__notices.length > 0, null, { timeout: 30000 });
  assert.deepEqual(await page.evaluate(() => window.__notices), [{ title: 'Hatırlatıcı — Velora CRM', body: 'Toplantı' }]);
  await noteRow('Toplantı').locator('.ni-rem').waitFor({ state: 'detached', timeout: 10000 });
  assert.equal((await stored()).notes.find((n) => n.title === 'Toplantı').reminder, null);
});

test('the screen at the default and the smallest window, in both languages', async () => {
  for (const lang of ['tr', 'en']) {
    await page.evaluate((l) => localStorage.setItem('velora:lang', l), lang);
    await page.reload();
    await unlock(lang === 'tr' ? 'Parola' : 'Password');
    await noteRow('Toplantı').click({ button: 'right' });
    for (const [w, h] of [[1180, 780], [900, 620]]) {
      await page.setViewportSize({ width: w, height: h });
      await shot(`notes-menu-${lang}-${w}`);
    }
    await page.mouse.click(5, 5);
    await page.locator('.ctx-menu').waitFor({ state: 'detached' });
    await page.setViewportSize({ width: 1180, height: 780 });
    await shot(`notes-${lang}-1180`);
    await page.setViewportSize({ width: 900, height: 620 });
    await shot(`notes-${lang}-900`);
  }
  assert.deepEqual(errors, []);
});
