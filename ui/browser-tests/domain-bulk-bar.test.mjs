// The domain screen's bulk bar at the default and the smallest window size, in Turkish and English: two rows clicked
// one right after the other, at the places they stood before the first click, are both selected, the rows have not
// moved when the bar appears, and the bar is saved as a screenshot each time.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';
import { openDomainScreen, unlock } from './domainSession.mjs';

const password = 'bulk-bar-parola-1';
let app;
let page;
let errors;

const domains = Array.from({ length: 14 }, (_, i) => ({
  id: i + 1,
  name: `musteri-${String(i + 1).padStart(2, '0')}.com`,
  registrar: 'Namecheap',
  domainOwner: 'bizde',
  domainPrice: 10,
  domainCurrency: 'USD',
  domainDate: `2027-0${(i % 9) + 1}-15`,
  hostingProvider: null,
  hostingOwner: 'yok',
  hostingPrice: 0,
  hostingCurrency: 'USD',
  hostingDate: null,
  mailProvider: null,
  mailOwner: 'yok',
  mailPrice: 0,
  mailCurrency: 'USD',
  mailDate: null,
  notes: '',
  whatsapp: '',
}));

before(async () => {
  app = await openApp();
  ({ page, errors } = app);
  await openDomainScreen(page, password, { domains });
});

after(() => app?.close());

const rows = () => page.locator('.table-scroll tbody tr.crm-row');

async function showIn(lang) {
  await page.evaluate((l) => localStorage.setItem('velora:lang', l), lang);
  await page.reload();
  await unlock(page, password, lang === 'tr' ? 'Parola' : 'Password');
  await page.locator('.rail').getByRole('button', { name: 'Domain', exact: true }).click();
  await rows().first().waitFor();
}

const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

const sizes = [
  ['default', { width: 1280, height: 800 }],
  ['small', { width: 900, height: 620 }],
];
const cases = [
  ['tr', '2 seçili', 'Vazgeç'],
  ['en', '2 selected', 'Cancel'],
].flatMap((lang) => sizes.map((size) => [...lang, ...size]));

for (const [lang, count, cancel, sizeName, viewport] of cases) {
  test(`${lang}, ${sizeName} window: the bar appears without moving the rows`, async () => {
    await page.setViewportSize(viewport);
    await showIn(lang);
    const first = await rows().nth(0).locator('.sel-box').boundingBox();
    const second = await rows().nth(1).locator('.sel-box').boundingBox();
    const rowTop = (await rows().nth(2).boundingBox()).y;
    // Two clicks in a row, aimed where the rows stood before the first.
    const a = centre(first);
    const b = centre(second);
    await page.mouse.click(a.x, a.y);
    await page.mouse.click(b.x, b.y);
    await page.locator('.bulk-bar .bulk-count', { hasText: count }).waitFor();
    assert.equal(await rows().nth(0).getAttribute('class'), 'crm-row sel');
    assert.equal(await rows().nth(1).getAttribute('class'), 'crm-row sel');
    assert.equal((await rows().nth(2).boundingBox()).y, rowTop);
    await app.shot(`domains-bulk-bar-${lang}-${sizeName}`);
    // The bar lies over no row it cannot scroll away from: the last row scrolls out above it.
    await page.locator('.table-scroll').evaluate((el) => el.scrollTo(0, el.scrollHeight));
    const bar = await page.locator('.bulk-bar').boundingBox();
    const last = await rows().last().boundingBox();
    assert.ok(last.y + last.height <= bar.y, `last row ends at ${last.y + last.height}, the bar starts at ${bar.y}`);
    await page.locator('.bulk-bar').getByRole('button', { name: cancel }).click();
    await page.locator('.bulk-bar').waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
  });
}
