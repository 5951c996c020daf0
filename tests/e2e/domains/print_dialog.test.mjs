// The "PDF" button's print dialog in the real shell: while it is open the window behind it keeps the domain screen
// in its screen layout (the print layout is for the printout only) and the page goes on answering; its title and
// buttons speak the app's language; cancelled, it leaves the app as it was. WebDriver drops the page's
// window.print(), so the automation build's VELORA_PRINT_DIALOG brings the request to the dialog. A picture of
// the whole display with the dialog open goes to build/e2e-artifacts/ (ImageMagick's import).
// Run through scripts/suites/e2e-domains.sh (a display and a private session bus).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  artifactsDir,
  frontEndMounted,
  makeProfile,
  pressKeys,
  setMasterPassword,
  startApp,
  unlockWith,
  waitUntil,
} from '../harness.mjs';

const password = 'yazdir-e2e-parola';
// A small machine under load: a wait still ends as soon as its condition holds.
const patient = { timeoutMs: 60_000 };

// Every screen column of every row holds a text, so a blank cell is a cell the page stopped showing.
const domains = Array.from({ length: 8 }, (_, i) => ({
  name: `yazdir-${i + 1}.com`,
  registrar: 'Namecheap',
  domainOwner: 'bizde',
  domainPrice: 10 + i,
  domainCurrency: 'USD',
  domainDate: '2031-03-01',
  hostingProvider: 'Hostinger',
  hostingOwner: 'müşteride',
  hostingPrice: 100,
  hostingCurrency: 'TRY',
  hostingDate: '2031-04-01',
  mailProvider: 'Yandex',
  mailOwner: 'bizde',
  mailPrice: 5,
  mailCurrency: 'EUR',
  mailDate: '2031-05-01',
  notes: '',
  whatsapp: '',
  id: i + 1,
}));

// The screen table's cells between the name and the total, the provider, fee and date of each service.
const middleCells = `[...document.querySelectorAll('.domains-screen tbody tr:first-child td')].slice(2, -2)`;
// What the window shows of the page: [print media?, report shown?, middle cells, those drawn with a text].
const pageLayout = `(() => {
  const cells = ${middleCells};
  const drawn = cells.filter((td) => {
    const style = getComputedStyle(td);
    const box = td.getBoundingClientRect();
    return style.visibility === 'visible' && style.display !== 'none' && box.width > 0 && td.innerText.trim() !== '';
  });
  return [matchMedia('print').matches, getComputedStyle(document.querySelector('.print-report')).display !== 'none',
    cells.length, drawn.length];
})()`;

let profile;
let app;

before(async () => {
  profile = await makeProfile();
  app = await startApp({ profile, env: { VELORA_PRINT_DIALOG: '1' }, timeoutMs: 90_000 });
  await app.waitFor(frontEndMounted, patient);
  await setMasterPassword(app, password, patient);
  const store = { notes: [], folders: [], domains, finance: [], bookmarks: [], vault: [], work: [] };
  await app.execute(`localStorage.setItem('velora:v1', arguments[0]);`, [JSON.stringify(store)]);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

const printDialogLines = () => app.stderr().split('\n').filter((line) => line.includes('print dialog: '));

// Starts in `lang` on the domain screen, opens the print dialog with "PDF" and gives its window.
async function openPrintDialog(lang) {
  await app.execute(`localStorage.setItem('velora:lang', arguments[0]); location.reload();`, [lang]);
  await app.waitFor(frontEndMounted, patient);
  await unlockWith(app, password, patient);
  await app.click('.rail .rail-btn[aria-label="Domain"]');
  await app.waitFor(`document.querySelectorAll('.domains-screen tbody tr').length === ${domains.length}`, patient);
  const before = printDialogLines().length;
  await app.click('.domains-screen .dom-actions button:nth-child(4)');
  const dialog = await app.waitForDialog(patient);
  await waitUntil(() => printDialogLines().length > before, patient);
  return { dialog, texts: printDialogLines().at(-1).split('print dialog: ')[1] };
}

async function cancel(dialog) {
  pressKeys(dialog, 'Escape');
  await waitUntil(() => app.nativeWindows().length === 1, patient);
}

const cases = [
  { lang: 'tr', texts: 'Yazdır|İptal|Yazdır' },
  { lang: 'en', texts: 'Print|Cancel|Print' },
];

for (const { lang, texts } of cases) {
  test(`(${lang}) the window behind the print dialog keeps its screen layout; a cancel leaves the app going`, async () => {
    const { dialog, texts: shown } = await openPrintDialog(lang);
    assert.equal(shown, texts);
    // The page answers while the dialog is open, and answers with the screen's layout, every middle cell drawn.
    const [printMedia, reportShown, cells, drawn] = await app.execute(`return ${pageLayout};`);
    assert.deepEqual({ printMedia, reportShown, drawn }, { printMedia: false, reportShown: false, drawn: cells });
    assert.ok(cells >= 3, `${cells} middle cells`);
    await app.screenshot(`print-dialog-${lang}-page.png`);
    await fs.promises.mkdir(artifactsDir, { recursive: true });
    execFileSync('import', ['-window', 'root', path.join(artifactsDir, `print-dialog-${lang}-display.png`)]);
    await cancel(dialog);
    // The app goes on: the button opens the dialog again, and the screen is as it was.
    await app.click('.domains-screen .dom-actions button:nth-child(4)');
    await cancel(await app.waitForDialog(patient));
    const [printAfter, reportAfter, cellsAfter, drawnAfter] = await app.execute(`return ${pageLayout};`);
    assert.deepEqual([printAfter, reportAfter, drawnAfter], [false, false, cellsAfter]);
  });
}
