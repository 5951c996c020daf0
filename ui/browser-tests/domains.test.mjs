// The domain screen in Chromium against the built front end: three domains through the form, then filter, sort,
// select, extend by a year, edit one and delete two. Screens are saved at the default and the smallest window
// size, in Turkish and English.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';
import { openDomainScreen, unlock } from './domainSession.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const password = 'domain-parola-1';
let app;
let page;
let errors;
let shot;

function localDay(offset) {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

before(async () => {
  app = await openApp();
  ({ page, errors, shot } = app);
  await openDomainScreen(page, password);
});

after(() => app?.close());

const stored = () => page.evaluate(`JSON.parse(${storedStoreText}).domains`);
const names = () => page.locator('.table-scroll tbody .dom').allTextContents();
// The table follows a search or filter after the frame that shows the change: wait for the rows, then compare.
async function expectNames(expected) {
  await page
    .waitForFunction(
      (want) => JSON.stringify([...document.querySelectorAll('.table-scroll tbody .dom')].map((e) => e.textContent)) === want,
      JSON.stringify(expected),
      { timeout: 10000 },
    )
    .catch(() => {});
  assert.deepEqual(await names(), expected);
}
const dialog = () => page.getByRole('dialog');

async function addDomain({ name, registrar, price, date, hosting }) {
  await page.getByRole('button', { name: 'Yeni domain' }).click();
  const form = dialog();
  await form.getByPlaceholder('örn: ornekajans.com.tr').fill(name);
  if (registrar) await form.getByPlaceholder('örn: Namecheap, Spaceship').fill(registrar);
  if (price) await form.getByLabel('Domain Ücret').fill(price);
  if (date) await form.getByLabel('Domain Tarihi: Gün', { exact: true }).fill(date);
  if (hosting) {
    await form.locator('.form-sec', { hasText: 'Hosting' }).getByRole('button', { name: 'Müşteride' }).click();
    await form.getByLabel('Hosting Ücret').fill(hosting.price);
    await form.locator('.form-sec', { hasText: 'Hosting' }).locator('.nselect-trigger').click();
    await form.getByRole('option', { name: 'TRY (₺)' }).click();
    await form.getByLabel('Hosting Tarihi: Gün', { exact: true }).fill(hosting.date);
  }
  await form.getByRole('button', { name: 'Kaydet' }).click();
  await page.locator('.table-scroll tbody .dom', { hasText: name }).waitFor();
}

test('three domains through the form, then filter, sort, select, +1 year, edit and delete', async () => {
  await addDomain({ name: 'kirmizi-ajans.com', registrar: 'Namecheap', price: '12.5', date: localDay(5) });
  await addDomain({ name: 'Mavi.com.tr', registrar: 'Spaceship', price: '20', date: '2024-02-29', hosting: { price: '750', date: localDay(20) } });
  await addDomain({ name: 'yesil.net', date: localDay(120) });
  assert.deepEqual((await stored()).map((d) => [d.id, d.name]), [[1, 'kirmizi-ajans.com'], [2, 'Mavi.com.tr'], [3, 'yesil.net']]);
  await page.getByText('3 kayıt · 2 yenileme yaklaşıyor · $32.5 + ₺750/yıl').waitFor();
  // Initial order: domain date ascending.
  await expectNames(['Mavi.com.tr', 'kirmizi-ajans.com', 'yesil.net']);
  await page.getByRole('button', { name: 'Yaklaşanlar (2)' }).click();
  await page.locator('.upcoming-row').first().waitFor();
  await shot('domains-tr');

  await page.getByPlaceholder('Domain ara…').fill('a');
  await expectNames(['Mavi.com.tr', 'kirmizi-ajans.com']);
  await page.getByRole('button', { name: 'Tüm Kuruluşlar' }).click();
  await page.getByRole('option', { name: 'Spaceship' }).click();
  await expectNames(['Mavi.com.tr']);
  await page.getByRole('button', { name: 'Spaceship' }).click();
  await page.getByRole('option', { name: 'Tüm Kuruluşlar' }).click();
  await page.getByPlaceholder('Domain ara…').fill('');

  await page.locator('th', { hasText: /^Domain/ }).first().click();
  await expectNames(['Mavi.com.tr', 'kirmizi-ajans.com', 'yesil.net']);
  await page.locator('th', { hasText: /^Domain/ }).first().click();
  await expectNames(['yesil.net', 'kirmizi-ajans.com', 'Mavi.com.tr']);
  assert.equal(await page.locator('th .sort-ar', { hasText: '▼' }).count(), 1);

  await page.getByLabel('Mavi.com.tr seç').check();
  await page.getByLabel('yesil.net seç').check();
  await page.getByText('2 seçili').waitFor();
  await shot('domains-selected-tr');
  await page.getByRole('button', { name: '+1 Yıl (domain)' }).click();
  await page.locator('.bulk-bar').waitFor({ state: 'detached' });
  const extended = await stored();
  assert.equal(extended[1].domainDate, '2025-02-28');
  assert.equal(extended[1].hostingDate, localDay(20));
  assert.equal(extended[2].domainDate, `${Number(localDay(120).slice(0, 4)) + 1}${localDay(120).slice(4)}`);
  assert.equal(extended[0].domainDate, localDay(5));

  await page.locator('.table-scroll tbody tr', { hasText: 'kirmizi-ajans.com' }).click();
  await dialog().getByPlaceholder('örn: Namecheap, Spaceship').fill('');
  await dialog().getByPlaceholder('Ek notlar…').fill('Yıllık fatura Mart');
  await shot('domains-form-tr');
  await dialog().getByRole('button', { name: 'Kaydet' }).click();
  await dialog().waitFor({ state: 'detached' });
  const edited = (await stored())[0];
  assert.equal(edited.registrar, null);
  assert.equal(edited.notes, 'Yıllık fatura Mart');

  await page.getByLabel('kirmizi-ajans.com seç').check();
  await page.getByLabel('yesil.net seç').check();
  await page.locator('.bulk-bar').getByRole('button', { name: 'Sil' }).click();
  await dialog().getByText('domain kaydı kalıcı olarak silinsin mi?', { exact: false }).waitFor();
  await shot('domains-delete-tr');
  await dialog().getByRole('button', { name: 'Sil' }).click();
  await page.locator('.sec-head').getByText('1 kayıt ·', { exact: false }).waitFor();
  assert.deepEqual((await stored()).map((d) => d.name), ['Mavi.com.tr']);
  assert.deepEqual(errors, []);
});

test('the screen at the smallest window size and in English', async () => {
  await addDomain({ name: 'uzun-bir-musteri-adi-ornek.com.tr', registrar: 'Namecheap', price: '9.99', date: localDay(-2) });
  await page.setViewportSize({ width: 900, height: 620 });
  await shot('domains-small-tr');
  await page.locator('.table-scroll tbody tr', { hasText: 'Mavi.com.tr' }).click();
  await shot('domains-form-small-tr');
  await dialog().getByRole('button', { name: 'İptal' }).click();

  await page.evaluate(() => localStorage.setItem('velora:lang', 'en'));
  await page.reload();
  await unlock(page, password, 'Password');
  await page.locator('.rail').getByRole('button', { name: 'Domain', exact: true }).click();
  await page.getByText('2 records · 2 renewals coming up', { exact: false }).waitFor();
  await page.getByText('2 days overdue').waitFor();
  await page.getByRole('button', { name: 'Upcoming (2)' }).click();
  await shot('domains-small-en');
  await page.getByRole('button', { name: 'New domain' }).click();
  await dialog().locator('.form-sec', { hasText: 'Hosting' }).getByRole('button', { name: 'Ours' }).click();
  await shot('domains-form-small-en');
  // Date fields left untouched show no date, and the domain is saved without one.
  const dateParts = dialog().locator('.date-field input.df-part');
  assert.deepEqual(await dateParts.evaluateAll((inputs) => inputs.map((i) => i.value)), ['', '', '', '', '', '']);
  await shot('domains-form-dates-empty-en');
  assert.deepEqual(await dateParts.evaluateAll((inputs) => inputs.slice(0, 3).map((i) => i.placeholder)), ['dd', 'mm', 'yyyy']);
  // A year button pressed right after a partly typed date lands there and goes on from today.
  await dateParts.nth(3).click();
  await page.keyboard.type('31');
  await dialog().locator('.form-sec', { hasText: 'Hosting' }).getByRole('button', { name: '+1 Year', exact: true }).click();
  const nextYear = String(new Date().getFullYear() + 1);
  assert.equal(await dateParts.nth(5).inputValue(), nextYear);
  await dialog().locator('.form-sec', { hasText: 'Hosting' }).getByRole('button', { name: 'None' }).click();
  await dialog().getByPlaceholder('e.g. ornekajans.com.tr').fill('tarihsiz.com');
  await dialog().getByRole('button', { name: 'Save' }).click();
  await page.locator('.table-scroll tbody .dom', { hasText: 'tarihsiz.com' }).waitFor();
  const undated = (await stored()).find((d) => d.name === 'tarihsiz.com');
  assert.deepEqual([undated.domainDate, undated.hostingDate], [null, null]);
  await page.setViewportSize({ width: 1280, height: 800 });
  await shot('domains-en');
  assert.deepEqual(errors, []);
});
