// Bulk actions on the domain screen in Chromium against the built front end: all rows selected, then "+1 Yıl
// (domain)" or the confirmed delete, timed from the click to the next painted frame (the action, the store's save
// and the table drawn again). The baseline is the same action on 200 domains in the same run. Usage:
// node bench/domains/bulk.mjs [DIST_DIR]
import { openApp } from '../../ui/browser-tests/app.mjs';
import { openDomainScreen, storeDomains, unlock } from '../../ui/browser-tests/domainSession.mjs';
import { benchDomains } from './data.mjs';
import { median } from './probe.mjs';

const [dist] = process.argv.slice(2);
const rounds = Number(process.env.BENCH_ROUNDS ?? 5);
const password = 'bench-parola-1';
const sizes = [200, 2000];

// The click's time to the first frame painted after it; a capture listener on the document sees the click before
// the screen's own handler runs.
async function timedClick(page, locator) {
  await page.evaluate(() => {
    window.__bulkBench = null;
    document.addEventListener(
      'click',
      (event) => {
        const start = event.timeStamp;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => (window.__bulkBench = performance.now() - start);
          channel.port2.postMessage(null);
        });
      },
      { capture: true, once: true },
    );
  });
  await locator.click({ timeout: 600_000 });
  await page.waitForFunction(() => window.__bulkBench !== null, null, { timeout: 600_000 });
  return page.evaluate(() => window.__bulkBench);
}

async function selectAll(page, size) {
  await page.locator('.table-scroll thead input[type="checkbox"]').check();
  await page.locator('.bulk-count').getByText(`${size} seçili`).waitFor();
}

// The domains stored anew while the lock screen shows (no store is open to write over them), then unlocked.
async function reseed(page, domains) {
  await page.reload();
  await page.getByLabel('Parola', { exact: true }).waitFor();
  await storeDomains(page, domains);
  await page.reload();
  await unlock(page, password);
  await page.locator('.rail').getByRole('button', { name: 'Domain', exact: true }).click();
  await page.locator('.domains-screen .crm-row').first().waitFor();
}

const app = await openApp({ dist });
const { page } = app;
const results = {};
try {
  await openDomainScreen(page, password);
  for (const size of sizes) {
    const domains = benchDomains().slice(0, size);
    const years = [];
    const deletes = [];
    await reseed(page, domains);
    for (let i = 0; i < rounds; i++) {
      await selectAll(page, size);
      years.push(await timedClick(page, page.getByRole('button', { name: '+1 Yıl (domain)' })));
      await page.locator('.bulk-bar').waitFor({ state: 'detached' });
    }
    for (let i = 0; i < rounds; i++) {
      if (i > 0) await reseed(page, domains);
      await selectAll(page, size);
      await page.locator('.bulk-bar').getByRole('button', { name: 'Sil', exact: true }).click();
      deletes.push(await timedClick(page, page.getByRole('dialog').getByRole('button', { name: 'Sil', exact: true })));
      await page.locator('.sec-head').getByText('0 kayıt', { exact: false }).waitFor();
    }
    results[size] = { years: median(years), delete: median(deletes) };
  }
} finally {
  await app.close();
}

const ms = (v) => `${v.toFixed(0)} ms`;
console.log(`Chromium, all rows selected, ${rounds} rounds (median, click to the next painted frame)`);
for (const action of ['years', 'delete']) {
  const small = results[200][action];
  const large = results[2000][action];
  const name = action === 'years' ? '+1 Yıl (domain)' : 'delete';
  console.log(
    `  ${name}: 200 domains ${ms(small)}; 2,000 domains ${ms(large)}; ratio ${(large / small).toFixed(1)} (goal <= 12, and 2,000 under 1,000 ms on a quiet machine)`,
  );
}
