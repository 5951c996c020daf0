// The domain subsystem through the real shell: the renewal check sets the menu-bar icon's tooltip (read from the
// StatusNotifierItem's ToolTip property over D-Bus); the "PDF" button prints the report of a 60-domain list, which
// the automation build writes to a PDF file without the print dialog (pdftotext reads it back); and the import looks
// names up at the RDAP address built into the page, which reaches our loopback RDAP server: the shell's network goes
// through a proxy whose tunnels all end there, and the session trusts its throw-away certificate for that host only.
// Run through scripts/suites/e2e-domains.sh (a display and a private session bus).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { expiryOf, registrarName, startRdapServer } from '../../rdap/rdapServer.mjs';
import { frontEndMounted, makeProfile, setMasterPassword, startApp, typeText, unlockWith, waitUntil } from '../harness.mjs';
import { storedStoreText } from '../storedText.mjs';
import { tooltipOf, trayItemOf } from '../tray.mjs';

const password = 'domain-e2e-parola';
const dayMs = 86_400_000;
// Limits for a small machine under load (two cores, busy with other work): a wait still ends as soon as its
// condition holds. The page's waits, the key derivation of the master password among them, get a minute; the
// import's look-ups, one of them tried three times, and the printing of sixty rows get longer.
const patient = { timeoutMs: 60_000 };
const lookUps = { timeoutMs: 90_000 };
const printing = { timeoutMs: 120_000, intervalMs: 200 };
// The build's default; a build with VELORA_RDAP_BASE names its own.
const rdapHost = new URL(process.env.VELORA_RDAP_BASE ?? 'https://rdap.org').hostname;
let rdap;
let profile;
let app;
let pdfFile;

const utcDay = (offset) => new Date(Date.now() + offset * dayMs).toISOString().slice(0, 10);

// 60 domains; the nearest date is three UTC days ahead, so the tooltip names it whatever the hour.
const names = Array.from({ length: 60 }, (_, i) => `musteri-${String(i + 1).padStart(2, '0')}.com.tr`);
names[41] = 'en-yakin-ajans.com';
const domains = names.map((name, i) => ({
  name,
  registrar: i % 2 ? 'Namecheap' : null,
  domainOwner: 'bizde',
  domainPrice: 10 + i,
  domainCurrency: 'USD',
  domainDate: name === 'en-yakin-ajans.com' ? utcDay(3) : utcDay(20 + i * 5),
  hostingProvider: i % 3 ? 'Hostinger' : null,
  hostingOwner: 'müşteride',
  hostingPrice: 100,
  hostingCurrency: 'TRY',
  hostingDate: utcDay(60 + i),
  mailProvider: null,
  mailOwner: 'yok',
  mailPrice: 0,
  mailCurrency: 'USD',
  mailDate: null,
  notes: '',
  whatsapp: '',
  id: i + 1,
}));

const mainWindow = () => app.nativeWindows()[0];

before(async () => {
  rdap = await startRdapServer({ tlsHost: rdapHost });
  const proxy = await rdap.connectProxy();
  profile = await makeProfile();
  pdfFile = path.join(profile.dir, 'rapor.pdf');
  app = await startApp({
    profile,
    env: { VELORA_PRINT_PDF: pdfFile, https_proxy: proxy, HTTPS_PROXY: proxy },
    browserOptions: { certificates: [{ host: rdapHost, certificateFile: rdap.certificateFile }] },
    timeoutMs: 90_000,
  });
  await app.waitFor(frontEndMounted, patient);
  await setMasterPassword(app, password, patient);
  // The first run writes its records a moment after the lock screen is up: the domains go in after them, or that
  // write (on a busy machine, the one the page makes as the reload ends it) would take their place.
  await app.waitFor(`localStorage.getItem('velora:v1') !== null`, patient);
  await app.execute(
    `localStorage.setItem('velora:lang', 'tr');
     localStorage.setItem('velora:v1', JSON.stringify({ notes: [], folders: [], domains: arguments[0], finance: [], bookmarks: [], vault: [], work: [] }));
     location.reload();`,
    [domains],
  );
  await app.waitFor(frontEndMounted, patient);
  await unlockWith(app, password, patient);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
  await rdap?.close();
});

test('unlocking sets the tray tooltip to the nearest renewal', async () => {
  const item = await waitUntil(() => trayItemOf(app.pid), patient);
  const tooltip = await waitUntil(() => {
    const text = tooltipOf(item);
    return text && text !== 'Velora CRM' ? text : null;
  }, patient);
  assert.equal(tooltip, 'En yakın: en-yakin-ajans.com — 3 gün');
});

test('"PDF" prints the report with every domain to a PDF file', async () => {
  await app.click('.rail .rail-btn[aria-label="Domain"]');
  await app.waitFor(`document.querySelectorAll('.domains-screen tbody tr').length === 60`, patient);
  await app.screenshot('domains-shell.png');
  await app.click('.domains-screen .dom-actions button:nth-child(4)');
  // The file printer writes the file in one go at the end; read it once pdftotext accepts it.
  const text = await waitUntil(() => {
    if (!fs.existsSync(pdfFile)) return null;
    try {
      return execFileSync('pdftotext', ['-layout', pdfFile, '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    } catch {
      return null;
    }
  }, printing).catch((error) => {
    throw new Error(`${error.message}\napp's error output:\n${app.stderr()}`);
  });
  assert.match(text, /Domain \/ Hosting \/ Mail Raporu/);
  assert.match(text, /60 kayıt/);
  const missing = names.filter((name) => !text.includes(name));
  assert.deepEqual(missing, []);
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdfFile], { encoding: 'utf8' }))?.[1]);
  assert.ok(pages >= 2, `the report runs over ${pages} page(s)`);
});

test('the import looks the pasted names up over the network and adds them', async () => {
  await app.click('.domains-screen .dom-actions button:nth-child(2)');
  await app.waitFor(`document.activeElement && document.activeElement.matches('.imp-area')`, patient);
  typeText(mainWindow(), 'ornek.com, musteri-01.com.tr, yok-kayit.com, hata-sunucu.net, yonlen-kayit.com');
  await app.waitFor(`document.querySelector('.modal-actions .primary')?.textContent === '5 domain bul'`, patient);
  await app.click('.modal-actions .primary');
  await app.waitFor(`document.querySelector('.modal-box .set-sub')?.textContent.startsWith('2 tarih bulundu · 1 domaine ulaşılamadı')`,
    lookUps);
  await app.screenshot('domains-shell-import.png');
  assert.equal(rdap.requests.filter((n) => n === 'hata-sunucu.net').length, 3);
  await app.click('.modal-actions .primary');
  await app.waitFor(`!document.querySelector('.modal-box')`, patient);
  const added = JSON.parse(await app.execute(`return ${storedStoreText}`)).domains.slice(60);
  assert.deepEqual(
    added.map((d) => [d.id, d.name, d.registrar, d.domainDate]),
    [
      [61, 'ornek.com', registrarName, expiryOf('ornek.com')],
      [62, 'yok-kayit.com', null, null],
      [63, 'hata-sunucu.net', null, null],
      [64, 'yonlen-kayit.com', registrarName, expiryOf('yonlen-kayit.com')],
    ],
  );
});

// A number field in WebKit reads "12,50" as nothing; the price field must take the Turkish decimal comma.
test('a domain price typed as "12,50" is stored as 12.5', async () => {
  await app.click('.domains-screen .dom-actions button:nth-child(5)');
  await app.waitFor(`document.activeElement && document.activeElement.matches('.domain-form input[placeholder="örn: ornekajans.com.tr"]')`, patient);
  typeText(mainWindow(), 'virgullu-fiyat.com');
  // The click goes through the driver, not the display: on a busy machine it would overtake name keys still on
  // their way, and those would land in the price field.
  await app.waitFor(`document.querySelector('.domain-form input[placeholder="örn: ornekajans.com.tr"]').value === 'virgullu-fiyat.com'`, patient);
  await app.click('.domain-form input[aria-label="Domain Ücret"]');
  await app.waitFor(`document.activeElement && document.activeElement.matches('input[aria-label="Domain Ücret"]')`, patient);
  typeText(mainWindow(), '12,50');
  await app.waitFor(`document.querySelector('input[aria-label="Domain Ücret"]').value === '12,50'`, patient);
  await app.click('.domain-form .modal-actions .pill-btn.primary');
  await app.waitFor(`!document.querySelector('.domain-form')`, patient);
  const saved = JSON.parse(await app.execute(`return localStorage.getItem('velora:v1')`)).domains
    .find((d) => d.name === 'virgullu-fiyat.com');
  assert.equal(saved.domainPrice, 12.5);
});
