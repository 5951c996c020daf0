// The domain import in Chromium against a build whose look-ups go to our loopback RDAP server: a pasted list with
// found, missing, failing, non-JSON, undated and redirected names, a retry, and the add; then the screen in English.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expiryOf, registrarName, startRdapServer } from '../../tests/rdap/rdapServer.mjs';
import { openApp } from './app.mjs';
import { buildDistWithRdap } from './distWithRdap.mjs';
import { openDomainScreen, unlock } from './domainSession.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const password = 'ithal-parola-1';
let rdap;
let build;
let app;
let page;

before(async () => {
  rdap = await startRdapServer({ delayMs: 30 });
  build = await buildDistWithRdap(rdap.base);
  app = await openApp({ dist: build.dir });
  page = app.page;
  await openDomainScreen(page, password);
});

after(async () => {
  await app?.close();
  await build?.remove();
  await rdap?.close();
});

async function openDomains() {
  await page.locator('.rail').getByRole('button', { name: 'Domain', exact: true }).click();
  await page.locator('.domains-screen').waitFor();
}

const stored = () => page.evaluate(`JSON.parse(${storedStoreText}).domains`);
const dialog = () => page.getByRole('dialog');
const tag = (name) => dialog().locator('.imp-row', { hasText: name }).locator('.imp-tag');

test('a pasted list is looked up three at a time and added', async () => {
  await page.getByRole('button', { name: 'Yeni domain' }).click();
  await dialog().getByPlaceholder('örn: ornekajans.com.tr').fill('Mevcut.com');
  await dialog().getByRole('button', { name: 'Kaydet' }).click();

  await page.getByRole('button', { name: 'İçe aktar' }).click();
  await dialog().locator('.imp-area').fill(
    [
      'ornek.com',
      'https://www.Musteri.com.tr/panel?x=1\tmevcut.com',
      'yok-kayit.com; hata-sunucu.net',
      'bozuk-cevap.org,tarihsiz-alan.com',
      'yonlen-kayit.com',
      'bilgi@ornek.com',
      'geçersiz isim',
    ].join('\n'),
  );
  await app.shot('domain-import-input-tr');
  await dialog().getByRole('button', { name: '8 domain bul' }).click();
  await dialog().getByText('2 domaine ulaşılamadı', { exact: false }).waitFor({ timeout: 15000 });
  await app.shot('domain-import-result-tr');

  assert.equal(await tag('ornek.com').textContent(), expiryOf('ornek.com').split('-').reverse().join('.'));
  assert.equal(await tag('musteri.com.tr').textContent(), expiryOf('musteri.com.tr').split('-').reverse().join('.'));
  assert.equal(await tag('mevcut.com').textContent(), 'zaten var');
  assert.equal(await tag('yok-kayit.com').textContent(), 'kayıtta bulunamadı');
  assert.equal(await tag('tarihsiz-alan.com').textContent(), 'kayıtta bulunamadı');
  assert.equal(await tag('hata-sunucu.net').textContent(), 'bağlanılamadı');
  assert.equal(await tag('bozuk-cevap.org').textContent(), 'bağlanılamadı');
  assert.equal(await tag('yonlen-kayit.com').textContent(), expiryOf('yonlen-kayit.com').split('-').reverse().join('.'));
  assert.equal(rdap.requests.filter((n) => n === 'hata-sunucu.net').length, 3);
  assert.equal(rdap.requests.filter((n) => n === 'yok-kayit.com').length, 1);
  assert.ok(!rdap.requests.includes('mevcut.com'));

  await dialog().getByRole('button', { name: 'Tekrar dene' }).click();
  await dialog().getByText('Aranıyor… 7/7').waitFor();
  await dialog().getByRole('button', { name: 'Tekrar dene' }).waitFor({ timeout: 15000 });
  assert.equal(rdap.requests.filter((n) => n === 'hata-sunucu.net').length, 6);

  await dialog().getByRole('button', { name: '7 domaini ekle' }).click();
  await dialog().waitFor({ state: 'detached' });
  const added = (await stored()).slice(1);
  assert.deepEqual(
    added.map((d) => [d.id, d.name, d.registrar, d.domainDate]),
    [
      [2, 'ornek.com', registrarName, expiryOf('ornek.com')],
      [3, 'musteri.com.tr', registrarName, expiryOf('musteri.com.tr')],
      [4, 'yok-kayit.com', null, null],
      [5, 'hata-sunucu.net', null, null],
      [6, 'bozuk-cevap.org', null, null],
      [7, 'tarihsiz-alan.com', null, null],
      [8, 'yonlen-kayit.com', registrarName, expiryOf('yonlen-kayit.com')],
    ],
  );
  assert.ok(added.every((d) => !('panelUrl' in d) && d.domainOwner === 'bizde' && d.hostingOwner === 'yok'));
  await page.locator('.table-scroll tbody .dom', { hasText: 'yonlen-kayit.com' }).waitFor();
  assert.deepEqual(app.errors.filter((e) => !/Failed to load resource/.test(e)), []);
});

test('the dialog at the smallest window size, in Turkish and English', async () => {
  await page.setViewportSize({ width: 900, height: 620 });
  await page.getByRole('button', { name: 'İçe aktar' }).click();
  await dialog().locator('.imp-area').fill('ornek.com\nyeni-bir-alan.net');
  await app.shot('domain-import-input-small-tr');
  await dialog().getByRole('button', { name: 'Vazgeç' }).click();

  await page.evaluate(() => localStorage.setItem('velora:lang', 'en'));
  await page.reload();
  await unlock(page, password, 'Password');
  await openDomains();
  await page.getByRole('button', { name: 'Import' }).click();
  await dialog().locator('.imp-area').fill('ornek.com\nyeni-bir-alan.net\nyok-alan.org');
  await dialog().getByRole('button', { name: 'Look up 3 domains' }).click();
  await dialog().getByText('Found dates for 1 domain. You can fill in the rest by hand later.').waitFor({ timeout: 15000 });
  await app.shot('domain-import-result-small-en');
  assert.equal(await tag('ornek.com').textContent(), 'already added');
  assert.equal(await tag('yok-alan.org').textContent(), 'not in registry');
  await dialog().getByRole('button', { name: 'Cancel' }).click();
  await page.setViewportSize({ width: 1280, height: 800 });
});
