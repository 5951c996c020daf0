// The language pill of the lock screens in a real browser: switching the language with the pointer leaves the focus
// in the password field, so typing goes on where it was and Enter submits.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';

const password = 'dil-degisir-7';
let app;
let page;

before(async () => {
  app = await openApp();
  ({ page } = app);
});

after(() => app?.close());

const focusedLabel = () => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? null);

test('the first-run and lock screens keep typing in the field through a language switch', async () => {
  await page.getByLabel('Yeni parola').waitFor();
  await page.keyboard.type(password.slice(0, 4));
  await page.getByRole('button', { name: 'EN', exact: true }).click();
  await page.getByText('Set your master password').waitFor();
  assert.equal(await focusedLabel(), 'New password');
  await page.keyboard.type(password.slice(4));
  await page.keyboard.press('Tab');
  await page.keyboard.type(password);
  await page.keyboard.press('Enter');

  const field = page.getByLabel('Password', { exact: true });
  await field.waitFor();
  await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Password');
  await page.keyboard.type(password.slice(0, 5));
  await page.getByRole('button', { name: 'TR', exact: true }).click();
  await page.getByText('Devam etmek için parolanı gir').waitFor();
  assert.equal(await focusedLabel(), 'Parola');
  await page.keyboard.type(password.slice(5));
  await page.keyboard.press('Enter');
  await page.locator('.rail').waitFor();
});
