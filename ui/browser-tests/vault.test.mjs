import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const password = 'kasa-parola-1';
const secret = 'Gizli-Şifre-42';
let app;
let page;
let errors;
let shot;

before(async () => {
  app = await openApp({ permissions: ['clipboard-read', 'clipboard-write'] });
  ({ page, errors, shot } = app);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await unlock();
  await page.locator('.rail').waitFor();
});

after(() => app?.close());

const stored = () => page.evaluate(`${storedStoreText} ?? ''`);

async function unlock(with_ = password) {
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill(with_);
  await field.press('Enter');
}

async function openVault() {
  await page.locator('.rail').getByRole('button', { name: 'Şifre Kasası' }).click();
  await page.getByText('Kasa parola korumalı.').waitFor();
  await unlock();
  await page.getByRole('button', { name: /Kayıt ekle/ }).waitFor();
}

test('a vault entry is stored protected and copies in clear', async () => {
  await openVault();
  await page.getByRole('button', { name: /Kayıt ekle/ }).click();
  await page.getByPlaceholder('ör: Hostinger — müşteri X').fill('Müşteri paneli');
  await page.getByLabel('Parola', { exact: true }).fill(secret);
  await shot('vault-dialog');
  await page.getByRole('button', { name: 'Kaydet' }).click();
  const row = page.locator('tr', { hasText: 'Müşteri paneli' });
  await row.waitFor();
  assert.ok(!(await stored()).includes(secret));
  assert.match(await stored(), /"password":\{"ct":"[^"]+","iv":"[^"]+","salt":"[^"]+"\}/);

  await row.getByRole('button', { name: 'Göster' }).click();
  await row.getByText(secret).waitFor();
  await row.getByRole('button', { name: 'Parolayı kopyala' }).click();
  await row.locator('.row-open.ok').waitFor();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), secret);
  await shot('vault-screen');
});

test('after a change of the app password the vault opens every entry with the new one', async () => {
  await page.locator('.rail').getByRole('button', { name: 'Ayarlar' }).click();
  await page.getByRole('tab', { name: 'Güvenlik' }).click();
  await page.getByLabel('Mevcut parola').fill(password);
  await page.getByLabel('Yeni parola', { exact: true }).fill('yeni-parola-2');
  await page.getByLabel('Yeni parola (tekrar)').fill('yeni-parola-2');
  await page.getByRole('button', { name: 'Değiştir', exact: true }).click();
  await page.getByText('Parola değiştirildi.').waitFor();
  await shot('settings-security');
  await page.getByRole('tab', { name: 'Genel' }).click();
  await shot('settings-general');
  await page.getByRole('button', { name: 'Kapat' }).click();

  await page.locator('.rail').getByRole('button', { name: 'Notlar' }).click();
  await page.locator('.rail').getByRole('button', { name: 'Şifre Kasası' }).click();
  await unlock('yeni-parola-2');
  const row = page.locator('tr', { hasText: 'Müşteri paneli' });
  await row.getByRole('button', { name: 'Göster' }).click();
  await row.getByText(secret).waitFor();
  assert.ok(!(await stored()).includes(secret));
});

test('the title-bar search finds the welcome note and opens it', async () => {
  await page.keyboard.press('Control+k');
  await page.keyboard.type('hoş geldin');
  await page.locator('.cmdk-results .cmdk-t', { hasText: 'Hoş geldin' }).waitFor();
  await shot('search');
  await page.locator('.cmdk-results .cmdk-t', { hasText: 'Hoş geldin' }).click();
  assert.equal(await page.locator('.cmdk-results').count(), 0);
  assert.deepEqual(errors, []);
});
