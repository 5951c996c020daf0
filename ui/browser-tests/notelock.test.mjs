// A locked note in Chromium against the built front end: locking it through the toolbar and the dialog, a reload
// that shows the lock screen, a wrong and then the right password, an edit that is encrypted again, removing the
// lock, an encryption that fails; and local storage, watched on every write, never holding the locked note's clear
// text.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const appPassword = 'kilit-parola-1';
// Blanks at both ends belong to the password.
const notePassword = ' not şifresi ';
const secret = 'Kasa kodu 4815';
const laterSecret = 've 2342';
let app;
let page;
let errors;
let shot;

// Runs in the page before its scripts: every local-storage write that carries one of the words is recorded.
function watchStorage(words) {
  const write = Storage.prototype.setItem;
  window.__leaks = [];
  Storage.prototype.setItem = function (key, value) {
    if (words.some((word) => String(value).includes(word))) window.__leaks.push(key);
    return write.call(this, key, value);
  };
}

const leaks = () => page.evaluate(() => window.__leaks.splice(0));
const storedNote = async (title) =>
  JSON.parse(await page.evaluate(storedStoreText)).notes.find((n) => n.title === title);
const noteRow = (title) => page.locator('.note-item', { has: page.locator('.ni-title', { hasText: title }) });
const editor = () => page.locator('.ProseMirror');
const toolbarButton = (name) => page.locator('.editor-toolbar').getByRole('button', { name, exact: true });

async function openWindow(label = 'Parola') {
  const field = page.getByLabel(label, { exact: true });
  await field.fill(appPassword);
  await field.press('Enter');
  await page.locator('.notes-layout').waitFor();
}

async function waitForNote(title, check) {
  for (const until = Date.now() + 20000; ; ) {
    const note = await storedNote(title);
    if (note && check(note)) return note;
    if (Date.now() > until) assert.fail(`note ${title} never reached the expected state: ${JSON.stringify(note)}`);
    await page.waitForTimeout(50);
  }
}

before(async () => {
  app = await openApp();
  ({ page, errors, shot } = app);
  await page.getByLabel('Yeni parola').fill(appPassword);
  await page.getByLabel('Parola tekrar').fill(appPassword);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByText('Devam etmek için parolanı gir').waitFor();
  await page.context().addInitScript(watchStorage, [secret, laterSecret]);
  await page.reload();
  await openWindow();
});

after(() => app?.close());

test('a note locked through the dialog is stored encrypted only', async () => {
  await page.getByRole('button', { name: 'Yeni not' }).click();
  await page.locator('.doc-title').fill('Gizli plan');
  await editor().click();
  await page.keyboard.type(secret);
  await waitForNote('Gizli plan', (n) => n.body.includes(secret));

  await toolbarButton('Kilitle').click();
  const dialog = page.getByRole('dialog');
  await dialog.getByPlaceholder('Parola', { exact: true }).fill(notePassword);
  await dialog.getByPlaceholder('Parola (tekrar)').fill(notePassword.trim());
  await dialog.getByPlaceholder('Parola (tekrar)').press('Enter');
  await dialog.getByText('Parolalar eşleşmiyor.').waitFor();
  await dialog.getByPlaceholder('Parola (tekrar)').fill(notePassword);
  await shot('note-lock-dialog');
  await dialog.getByPlaceholder('Parola (tekrar)').press('Enter');
  await dialog.waitFor({ state: 'detached' });

  const locked = await waitForNote('Gizli plan', (n) => n.locked && n.enc !== null && n.body === '');
  assert.equal(Buffer.from(locked.enc.salt, 'base64').length, 16);
  assert.equal(Buffer.from(locked.enc.iv, 'base64').length, 12);
  // The editor stays open, and the note is encrypted again shortly after.
  await editor().getByText(secret).waitFor();
  await waitForNote('Gizli plan', (n) => n.enc.ct !== locked.enc.ct);
  await leaks();
  assert.ok(!(await page.evaluate(storedStoreText)).includes(secret));
});

test('after a reload the note asks for its password, opens with it and keeps an edit encrypted', async () => {
  await page.reload();
  await openWindow();
  const lockScreen = page.locator('.vault-lock');
  await lockScreen.getByRole('heading', { name: 'Gizli plan' }).waitFor();
  await shot('note-lock-screen');
  const field = lockScreen.getByPlaceholder('Parola');
  assert.ok(await field.evaluate((el) => el === document.activeElement));
  await field.fill(notePassword.trim());
  await field.press('Enter');
  await lockScreen.getByText('Parola yanlış.').waitFor();
  await page.setViewportSize({ width: 900, height: 620 });
  await shot('note-lock-screen-wrong-900');
  await page.setViewportSize({ width: 1280, height: 800 });
  await field.fill(notePassword);
  await lockScreen.getByText('Parola yanlış.').waitFor({ state: 'detached' });
  await lockScreen.getByRole('button', { name: 'Aç' }).click();
  await editor().getByText(secret).waitFor();

  const before = await storedNote('Gizli plan');
  await editor().click();
  await page.keyboard.press('End');
  await page.keyboard.type(` ${laterSecret}`);
  await waitForNote('Gizli plan', (n) => n.enc.ct !== before.enc.ct && n.updated > before.updated);
  assert.deepEqual(await leaks(), []);

  // Another note and back: the password is asked again, and the edit is in the encrypted body.
  await page.getByRole('button', { name: 'Yeni not' }).click();
  await page.locator('.tab', { hasText: 'Gizli plan' }).click();
  await lockScreen.getByPlaceholder('Parola').fill(notePassword);
  await lockScreen.getByPlaceholder('Parola').press('Enter');
  await editor().getByText(`${secret} ${laterSecret}`).waitFor();
  assert.deepEqual(await leaks(), []);
});

test('an encryption that fails keeps the edits on screen and says so until a write succeeds', async () => {
  await page.evaluate(() => {
    window.__deriveKey = crypto.subtle.deriveKey;
    crypto.subtle.deriveKey = () => Promise.reject(new DOMException('refused', 'OperationError'));
  });
  const before = await storedNote('Gizli plan');
  await editor().click();
  await page.keyboard.press('End');
  await page.keyboard.type(' yedek');
  const notice = page.getByText('Not şifrelenemedi; değişiklikler bekletiliyor.');
  await notice.waitFor();
  await shot('note-lock-seal-failed');
  await editor().getByText(`${secret} ${laterSecret} yedek`).waitFor();
  assert.equal((await storedNote('Gizli plan')).enc.ct, before.enc.ct);

  await page.evaluate(() => (crypto.subtle.deriveKey = window.__deriveKey));
  await editor().click();
  await page.keyboard.press('End');
  await page.keyboard.type('!');
  await notice.waitFor({ state: 'detached' });
  await waitForNote('Gizli plan', (n) => n.enc.ct !== before.enc.ct);
  assert.deepEqual(await leaks(), []);
});

test('removing the lock stores the current text in the clear again', async () => {
  await toolbarButton('Kilidi kaldır').click();
  const open = await waitForNote('Gizli plan', (n) => !n.locked);
  assert.equal(open.enc, null);
  assert.ok(open.body.includes(`${secret} ${laterSecret} yedek!`));
  await toolbarButton('Kilitle').waitFor();
});

test('the lock screen and the dialog in English', async () => {
  await page.evaluate(() => localStorage.setItem('velora:lang', 'en'));
  await page.reload();
  await openWindow('Password');
  await noteRow('Gizli plan').click();
  await toolbarButton('Lock').click();
  const dialog = page.getByRole('dialog', { name: 'Lock note' });
  await dialog.getByText('Set a password for this note. It will be asked each time you open it.').waitFor();
  await dialog.getByPlaceholder('Password', { exact: true }).fill('x');
  await dialog.getByPlaceholder('Password (again)').fill('x');
  await shot('note-lock-dialog-en');
  await page.setViewportSize({ width: 900, height: 620 });
  await shot('note-lock-dialog-en-900');
  await dialog.getByRole('button', { name: 'Lock' }).click();
  await dialog.waitFor({ state: 'detached' });
  await page.getByRole('button', { name: 'New note' }).click();
  await noteRow('Gizli plan').click();
  await page.getByText('This note is locked. Enter the password to view it.').waitFor();
  await shot('note-lock-screen-en-900');
  await page.setViewportSize({ width: 1280, height: 800 });
  await shot('note-lock-screen-en');
  assert.deepEqual(errors, []);
});
