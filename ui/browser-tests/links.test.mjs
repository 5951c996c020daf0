// The links screen in Chromium against dist/: add, group, edit and delete bookmarks, and the screenshots.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const password = 'baglanti-parola-1';
let app;
let page;

before(async () => {
  app = await openApp();
  ({ page } = app);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.rail').waitFor();
  await page.locator('.rail').getByRole('button', { name: 'Bağlantılar' }).click();
  await page.getByText('Bağlantı yok. “Bağlantı ekle” ile başla.').waitFor();
});

after(() => app?.close());

const stored = async () => JSON.parse((await page.evaluate(storedStoreText)) ?? '{}').bookmarks;
const titles = () => page.locator('.links-table tbody td.dom').allInnerTexts();
const groups = () => page.locator('.links-table tbody .fin-tag').allInnerTexts();

async function add({ url, title = '', group = null }) {
  await page.getByRole('button', { name: /Bağlantı ekle/ }).click();
  const dialog = page.getByRole('dialog', { name: 'Yeni bağlantı' });
  await page.keyboard.type(url); // the address field has the focus
  if (title) await dialog.getByLabel('Başlık').fill(title);
  if (group !== null) await dialog.getByLabel('Grup').fill(group);
  await dialog.getByRole('button', { name: 'Kaydet' }).click();
  await dialog.waitFor({ state: 'detached' });
}

test('bookmarks are added with the address rule, grouped, edited and deleted', async () => {
  await add({ url: 'www.zeta-panel.test/giris' });
  await add({ url: 'HTTP://Alpha.test', title: 'Alfa', group: '  Web ' });
  await add({ url: 'beta.test', title: 'Beta', group: 'Web' });
  await add({ url: 'https://docs.test', title: 'Belgeler' });
  assert.deepEqual(
    (await stored()).map((b) => [b.url, b.group]),
    [
      ['https://docs.test', 'Genel'],
      ['https://beta.test', 'Web'],
      ['HTTP://Alpha.test', 'Web'],
      ['https://www.zeta-panel.test/giris', 'Genel'],
    ],
  );
  assert.deepEqual(await titles(), ['Belgeler', 'zeta-panel.test', 'Alfa', 'Beta']);
  assert.deepEqual(await groups(), ['Genel', 'Genel', 'Web', 'Web']);
  await page.getByText('4 kayıtlı bağlantı').waitFor();

  await page.getByPlaceholder('Bağlantılarda ara…').fill('web');
  assert.deepEqual(await titles(), ['Alfa', 'Beta']);
  await page.getByPlaceholder('Bağlantılarda ara…').fill('');

  await page.locator('.links-table tbody tr', { hasText: 'Beta' }).locator('td.dom').click();
  const dialog = page.getByRole('dialog', { name: 'Bağlantıyı düzenle' });
  await dialog.getByLabel('Grup').fill('Araçlar');
  await dialog.getByLabel('Not').fill('test ortamı');
  await dialog.getByRole('button', { name: 'Kaydet' }).click();
  assert.deepEqual(await groups(), ['Araçlar', 'Genel', 'Genel', 'Web']);
  await page.locator('tr', { hasText: 'Beta' }).getByText('test ortamı').waitFor();

  await page.locator('.links-table tbody tr', { hasText: 'Alfa' }).locator('td.dom').click();
  await page.getByRole('dialog').getByRole('button', { name: 'Sil' }).click();
  const question = page.getByRole('dialog', { name: 'Bağlantıyı sil' });
  await question.getByText('Alfa silinsin mi?').waitFor();
  await question.getByRole('button', { name: 'Sil' }).click();
  await question.waitFor({ state: 'detached' });
  assert.deepEqual(await titles(), ['Beta', 'Belgeler', 'zeta-panel.test']);
  assert.equal((await stored()).length, 3);
  assert.deepEqual(app.errors, []);
});

test('screen and dialog in both languages at the default and the smallest window', async () => {
  for (const lang of ['tr', 'en']) {
    if (lang === 'en') {
      await page.locator('.rail').getByRole('button', { name: 'Ayarlar' }).click();
      await page.getByRole('button', { name: 'English' }).click();
      await page.getByRole('button', { name: 'Close' }).click();
      assert.deepEqual(await groups(), ['Araçlar', 'General', 'General']);
    }
    for (const [width, height] of [
      [1180, 780],
      [900, 620],
    ]) {
      await page.setViewportSize({ width, height });
      await app.shot(`links-${lang}-${width}`);
      await page.locator('.links-table tbody tr').first().locator('td.dom').click();
      await page.getByRole('dialog').waitFor();
      await app.shot(`links-dialog-${lang}-${width}`);
      await page.getByRole('button', { name: lang === 'tr' ? 'İptal' : 'Cancel' }).click();
    }
  }
  await page.setViewportSize({ width: 1280, height: 800 });
});
