// The income and expense screen in Chromium against dist/, its rates from our loopback stand-in for the public
// service (see app.mjs), so the page makes a real cross-origin HTTPS request to the address built into it.
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { builtRatesUrl } from '../../tests/rates/server.mjs';
import { openApp } from './app.mjs';

const password = 'finans-parola-1';
const ratesUrl = builtRatesUrl(fileURLToPath(new URL('../../dist', import.meta.url)));
let rates;
let app;
let page;

before(async () => {
  app = await openApp();
  ({ page, rates } = app);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await unlock();
  await page.locator('.rail').waitFor();
});

after(() => app?.close());

async function until(check, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${check}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function unlock() {
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill(password);
  await field.press('Enter');
}

const rateLine = () => page.locator('.fx-bar .fx-rate').innerText();
const cardValue = (modifier) => page.locator(`.fin-card.${modifier} .fc-val`).innerText();
const refresh = () => page.locator('.fx-refresh');

async function addEntry(amount, { expense = false, currency } = {}) {
  await page.getByRole('button', { name: /Kayıt ekle/ }).click();
  const dialog = page.getByRole('dialog', { name: 'Yeni kayıt' });
  if (expense) await dialog.getByRole('button', { name: 'Gider' }).click();
  await dialog.getByLabel('Tutar').fill(amount);
  if (currency) {
    await dialog.getByRole('button', { name: 'TRY (₺)' }).click();
    await dialog.getByRole('option', { name: currency }).click();
  }
  await dialog.getByRole('button', { name: 'Kaydet' }).click();
  await dialog.waitFor({ state: 'detached' });
}

test('finance behind its lock: rates from the service, income and expense, base currency, failed refreshes', async () => {
  await page.locator('.rail').getByRole('button', { name: 'Gelir-Gider' }).click();
  await page.getByText('Finans kayıtları parola korumalı.').waitFor();
  assert.equal(rates.rateRequests().length, 0, 'nothing is fetched before the lock opens');
  await unlock();
  await page.getByText('1$ = ₺41.25 · 1€ = ₺44.84').waitFor();
  const [first] = rates.rateRequests();
  assert.equal(first.origin, new URL(page.url()).origin);
  assert.equal(first.host, ratesUrl.host);

  await addEntry('1000');
  await addEntry('100', { expense: true, currency: 'USD ($)' });
  assert.equal(await cardValue('income'), '₺1.000');
  assert.equal(await cardValue('expense'), '₺4.125');
  assert.equal(await cardValue('net'), '₺-3.125');
  assert.equal(await page.locator('.fin-card.net .fc-sub').innerText(), '$-100 · ₺1.000');
  assert.equal(await page.locator('.fin-table tbody tr').first().locator('.fin-amount').innerText(), '−$100');

  await page.getByRole('button', { name: '₺ TRY' }).click();
  await page.getByRole('option', { name: '$ USD' }).click();
  assert.equal(await cardValue('income'), '$24');
  assert.equal(await cardValue('net'), '$-76');
  assert.equal(await page.evaluate(() => localStorage.getItem('velora:fxbase')), 'USD');

  const shown = await rateLine();
  for (const mode of ['error', 'zero', 'not-json']) {
    rates.setMode(mode);
    const asked = rates.rateRequests().length;
    await refresh().click();
    await until(() => rates.rateRequests().length === asked + 1);
    await page.waitForFunction(() => !document.querySelector('.fx-refresh').disabled);
    assert.equal(await rateLine(), shown, `${mode}: the rates and their time stay`);
    assert.equal(await cardValue('net'), '$-76');
  }

  // A slow answer keeps the button disabled until its new rates land.
  rates.setMode('slow');
  rates.setRate('TRY', 42.5);
  await refresh().click();
  assert.equal(await refresh().isDisabled(), true);
  await page.getByText(/^1\$ = ₺42\.50/).waitFor({ timeout: 20000 });
  assert.equal(await refresh().isDisabled(), false);
  const cached = JSON.parse(await page.evaluate(() => localStorage.getItem('velora:fx')));
  assert.equal(cached.rates.TRY, 42.5);
  assert.deepEqual(app.errors, []);
});

test('screens and dialogs in both languages at the default and the smallest window', async () => {
  for (const lang of ['tr', 'en']) {
    if (lang === 'en') {
      await page.locator('.rail').getByRole('button', { name: 'Ayarlar' }).click();
      await page.getByRole('button', { name: 'English' }).click();
      await page.getByRole('button', { name: 'Close' }).click();
    }
    for (const [width, height] of [
      [1180, 780],
      [900, 620],
    ]) {
      await page.setViewportSize({ width, height });
      await app.shot(`finance-${lang}-${width}`);
      await page.locator('.fin-table tbody tr').first().click();
      await page.getByRole('dialog').waitFor();
      await app.shot(`finance-dialog-${lang}-${width}`);
      await page.getByRole('button', { name: lang === 'tr' ? 'İptal' : 'Cancel' }).click();
    }
  }
  await page.setViewportSize({ width: 1280, height: 800 });
});
