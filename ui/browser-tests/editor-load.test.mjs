// The editor's code loading slowly (a loaded machine): it is fetched as soon as the app is unlocked, before any
// note is opened, and what is typed at once after the first Ctrl+N lands in the new note's title.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';

const password = 'yukleme-parola-1';
const editorDelayMs = 2500;
let app;
let page;

before(async () => {
  app = await openApp();
  ({ page } = app);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByText('Devam etmek için parolanı gir').waitFor();
});

after(() => app?.close());

test('the editor is fetched at unlock, and keys typed right after the first Ctrl+N land in the title', async () => {
  // No note to open at the next start, so nothing but the unlock itself can ask for the editor.
  await page.evaluate(() =>
    localStorage.setItem('velora:v1', JSON.stringify({ notes: [], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] })),
  );
  let requestedAt = null;
  await page.route(/\/assets\/EditorColumn-[^/]*\.js$/, async (route) => {
    requestedAt ??= Date.now();
    await new Promise((resolve) => setTimeout(resolve, editorDelayMs));
    await route.continue();
  });
  await page.reload();
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.editor-empty').waitFor();
  const until = Date.now() + 10_000;
  while (requestedAt === null && Date.now() < until) await new Promise((resolve) => setTimeout(resolve, 20));
  assert.notEqual(requestedAt, null, 'the editor is asked for while no note is open yet');

  // Still loading: typed at once, with no pause after the shortcut.
  await page.keyboard.press('Control+n');
  await page.keyboard.type('Quick note');
  await page.locator('.tiptap').waitFor({ timeout: 20_000 });
  await page.keyboard.type(' 2');
  const title = page.locator('.doc-title');
  assert.equal(await title.inputValue(), 'Quick note 2');
  assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('doc-title')), true);
  await page.locator('.tab-t', { hasText: 'Quick note 2' }).waitFor();
});
