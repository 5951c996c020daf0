import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';

const password = 'parola-123';
let app;
let page;
let errors;
let shot;

before(async () => {
  app = await openApp();
  ({ page, errors, shot } = app);
});

after(() => app?.close());

// The notes screen heads its folder pane instead of a screen head.
const heading = () => page.locator('.sec-head .h, .pane-head .pane-title').textContent();

test('first run refuses a short password and stores a good one', async () => {
  await page.getByLabel('Yeni parola').fill('12345');
  await page.getByLabel('Parola tekrar').fill('12345');
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByText('Parola en az 6 karakter olmalı.').waitFor();
  await shot('first-run');
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByText('Devam etmek için parolanı gir').waitFor();
  const stored = await page.evaluate(() => localStorage.getItem('velora:lock'));
  assert.equal(stored.length, 44);
});

test('the lock screen refuses a wrong password and opens with the right one', async () => {
  assert.equal(await page.getByText('Parmak iziyle aç').count(), 0);
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill('yanlış');
  await field.press('Enter');
  await page.getByText('Parola hatalı, tekrar dene.').waitFor();
  assert.equal(await field.inputValue(), '');
  await shot('lock');
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.rail').waitFor();
  assert.equal(await heading(), 'Notlar');
  await shot('window-dark');
});

test('the rail switches screens and the protected ones ask for the password on every entry', async () => {
  for (const [label, expected] of [
    ['Domain', 'Domain / Hosting / Mail'],
    ['Mesai', 'Mesai'],
    ['Bağlantılar', 'Bağlantılar'],
    ['Notlar', 'Notlar'],
  ]) {
    await page.locator('.rail').getByRole('button', { name: label, exact: true }).click();
    assert.equal(await heading(), expected);
  }
  await page.locator('.rail').getByRole('button', { name: 'Gelir-Gider' }).click();
  await page.getByText('Finans kayıtları parola korumalı.').waitFor();
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.sec-head .h', { hasText: 'Gelir – Gider' }).waitFor();
  await page.locator('.rail').getByRole('button', { name: 'Şifre Kasası' }).click();
  await page.getByText('Kasa parola korumalı.').waitFor();
  const active = await page.locator('.rail .rail-btn.active').getAttribute('aria-label');
  assert.equal(active, 'Şifre Kasası');
  await shot('section-lock');
  await page.locator('.rail').getByRole('button', { name: 'Gelir-Gider' }).click();
  await page.getByText('Finans kayıtları parola korumalı.').waitFor();
  await page.locator('.rail').getByRole('button', { name: 'Notlar' }).click();
});

test('focus mode hides the rail and status bar and Escape leaves it', async () => {
  await page.keyboard.press('Control+Period');
  await page.locator('.focus-exit').waitFor();
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('focus-mode')), true);
  assert.equal(await page.locator('.rail').isVisible(), false);
  assert.equal(await page.locator('.statusbar').isVisible(), false);
  await shot('focus-mode');
  await page.keyboard.press('Escape');
  await page.locator('.rail').waitFor();
  await page.getByRole('button', { name: 'Odak modu' }).click();
  await page.getByRole('button', { name: /Odaktan çık/ }).click();
  assert.equal(await page.locator('.statusbar').isVisible(), true);
});

const bodyBackground = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);

test('the theme and the background palette change the look and are kept', async () => {
  assert.equal(await bodyBackground(), 'rgb(28, 29, 32)');
  await page.getByRole('button', { name: 'Tema değiştir' }).click();
  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'light');
  assert.equal(await bodyBackground(), 'rgb(244, 245, 247)');
  assert.equal(await page.locator('.bg-btn').count(), 0);
  await shot('window-light');
  await page.getByRole('button', { name: 'Tema değiştir' }).click();
  await page.locator('.bg-btn').click();
  await page.getByRole('menuitemradio', { name: 'Lacivert' }).click();
  assert.equal(await bodyBackground(), 'rgb(16, 20, 34)');
  await page.locator('.bg-btn').click();
  await shot('palette-menu');
  await page.locator('.bg-cover').click({ position: { x: 10, y: 400 } });

  await page.reload();
  await page.getByText('Devam etmek için parolanı gir').waitFor();
  assert.equal(await bodyBackground(), 'rgb(16, 20, 34)');
  await shot('lock-after-reload');
});

test('the page ran without errors', () => {
  assert.deepEqual(errors, []);
});
