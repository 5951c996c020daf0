// Bulk actions on the domain screen in Chromium against the built front end: all rows selected, then "+1 Yıl
// (domain)" or the confirmed delete, timed from the click to the next painted frame (the action, the store's save
// and the table drawn again), and the longest task of the page from the click until the change has been saved and
// drawn everywhere (2.5 s, past the store's pause write). The baseline is the same action on 200 domains in the
// same run. Usage: node bench/domains/bulk.mjs [DIST_DIR]
import { openApp } from '../../ui/browser-tests/app.mjs';
import { openDomainScreen, storeDomains, unlock } from '../../ui/browser-tests/domainSession.mjs';
import { benchDomains } from './data.mjs';
import { median } from './probe.mjs';

const [dist] = process.argv.slice(2);
const rounds = Number(process.env.BENCH_ROUNDS ?? 5);
const password = 'bench-parola-1';
const sizes = [200, 2000];

// The click's time to the first frame painted after it, and the longest task from the click on (the browser names
// tasks of 50 ms and more; 0 is none that long). The click is the button's own, from inside the page, so that no
// task of the driver's (its look-ups of the page between steps) lies in the time measured.
async function timedClick(page, scope, text) {
  await page.evaluate(
    ([scopeSelector, label]) => {
      window.__bulkBench = null;
      const tasks = [];
      const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries().map((e) => e.duration)));
      observer.observe({ type: 'longtask' });
      const button = [...document.querySelectorAll(`${scopeSelector} button`)].find((b) => b.textContent.trim() === label);
      const start = performance.now();
      button.click();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          const frame = performance.now() - start;
          setTimeout(() => {
            observer.disconnect();
            window.__bulkBench = { frame, longest: Math.max(0, ...tasks) };
          }, 2500);
        };
        channel.port2.postMessage(null);
      });
    },
    [scope, text],
  );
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
      years.push(await timedClick(page, '.bulk-bar', '+1 Yıl (domain)'));
      await page.locator('.bulk-bar').waitFor({ state: 'detached' });
    }
    for (let i = 0; i < rounds; i++) {
      if (i > 0) await reseed(page, domains);
      await selectAll(page, size);
      await page.locator('.bulk-bar').getByRole('button', { name: 'Sil', exact: true }).click();
      await page.getByRole('dialog').waitFor();
      deletes.push(await timedClick(page, '[role="dialog"]', 'Sil'));
      await page.locator('.sec-head').getByText('0 kayıt', { exact: false }).waitFor();
    }
    const of = (list, key) => median(list.map((r) => r[key]));
    if (process.env.BENCH_VERBOSE) console.log(size, JSON.stringify({ years, deletes }));
    results[size] = {
      years: { frame: of(years, 'frame'), longest: Math.max(...years.map((r) => r.longest)) },
      delete: { frame: of(deletes, 'frame'), longest: Math.max(...deletes.map((r) => r.longest)) },
    };
  }
} finally {
  await app.close();
}

const ms = (v) => `${v.toFixed(0)} ms`;
const task = (v) => (v > 0 ? ms(v) : 'none of 50 ms or more');
console.log(`Chromium, all rows selected, ${rounds} rounds (median, click to the next painted frame; longest task, any round)`);
for (const action of ['years', 'delete']) {
  const small = results[200][action];
  const large = results[2000][action];
  const name = action === 'years' ? '+1 Yıl (domain)' : 'delete';
  console.log(
    `  ${name}: 200 domains ${ms(small.frame)}; 2,000 domains ${ms(large.frame)}; ratio ${(large.frame / small.frame).toFixed(1)} (goal <= 12, and 2,000 under 1,000 ms on a quiet machine)`,
  );
  console.log(`  ${name}, longest task: 200 domains ${task(small.longest)}; 2,000 domains ${task(large.longest)} (goal: none over 100 ms at 2,000)`);
}
