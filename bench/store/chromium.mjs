// The start and the global search with a large store, in Chromium against the built dist/, each beside the same
// measurement with the first-run store in the same run:
// - how long after navigation the lock screen is drawn (its field present in a frame), when it is interactive (then
//   50 ms without a long task), and how long the page's main thread is busy with long tasks in the 2 s after the
//   drawing (the store's start-up read and save of the records among them);
// - how long one key press in the global search takes when it finds nothing (from the key to the updated page,
//   layout included).
// Usage: node bench/store/chromium.mjs STORE_JSON [runs]
import fs from 'node:fs';

import { serveDist, startBrowser } from '../../ui/browser-tests/harness.mjs';

const [storeFile, runsArg] = process.argv.slice(2);
const runs = Number(runsArg ?? 7);
const large = fs.readFileSync(storeFile, 'utf8');
const password = 'bench-parola-1';
const keys = 'qzxqjzvxqkzjxq';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Before any page script: note the first frame in which the lock field exists, and every long task after it.
const probe = () => {
  window.__bench = { lockDrawnAt: 0, longAfterDraw: 0, tasks: [] };
  const look = () => {
    if (document.querySelector('.lock-input')) window.__bench.lockDrawnAt = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      const drawn = window.__bench.lockDrawnAt;
      if (drawn > 0 && entry.startTime >= drawn - 1) {
        window.__bench.longAfterDraw += entry.duration;
        window.__bench.tasks.push([entry.startTime, entry.startTime + entry.duration]);
      }
    }
  }).observe({ type: 'longtask', buffered: true });
};

async function lockScreen(page, url, stored) {
  await page.evaluate((text) => {
    if (text === null) localStorage.removeItem('velora:v1');
    else localStorage.setItem('velora:v1', text);
  }, stored);
  await page.goto(url);
  await page.waitForFunction(() => window.__bench.lockDrawnAt > 0);
  // Long tasks that start within two seconds of the drawing count as the start's.
  await page.waitForTimeout(2000);
  // Interactive: drawn, and then a quiet 50 ms with no long task, the time a key pressed then waits at most.
  return page.evaluate(() => {
    const { lockDrawnAt: drawn, longAfterDraw: busy, tasks } = window.__bench;
    let ready = drawn;
    for (const [start, end] of tasks.sort((a, b) => a[0] - b[0])) if (start < ready + 50) ready = Math.max(ready, end);
    return { drawn, busy, ready };
  });
}

async function searchKeys(page) {
  const field = page.locator('.lock-input');
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.rail').waitFor();
  const search = page.locator('.cmdk input');
  await search.click();
  await page.evaluate(() => {
    window.__keys = [];
    let start = 0;
    document.addEventListener('keydown', () => (start = performance.now()), true);
    document.addEventListener(
      'input',
      () =>
        setTimeout(() => {
          void document.body.offsetHeight;
          window.__keys.push(performance.now() - start);
        }, 0),
      true,
    );
  });
  for (const key of keys) {
    const before = await page.evaluate(() => window.__keys.length);
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.__keys.length > n, before);
  }
  if ((await page.locator('.cmdk-wrap').innerText()).includes(keys)) throw new Error('the search query found something');
  const times = await page.evaluate(() => window.__keys);
  // The first key opens the result panel: measured, but not one of the key presses that find nothing.
  return times.slice(1);
}

const server = await serveDist();
const browser = await startBrowser();
try {
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  await page.goto(server.url);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByLabel('Parola', { exact: true }).waitFor();
  const fits = await page.evaluate((text) => {
    try {
      localStorage.setItem('bench:probe', text);
      localStorage.removeItem('bench:probe');
      return true;
    } catch {
      return false;
    }
  }, large);
  if (!fits) throw new Error('the large store does not fit into Chromium local storage');
  await browser.context.addInitScript(probe);

  // A store of the first 1,000 notes beside the whole one.
  const parsed = JSON.parse(large);
  const thousand = JSON.stringify({ ...parsed, notes: parsed.notes.slice(0, 1000) });
  const stores = [
    ['small', null],
    ['thousand', thousand],
    ['large', large],
  ];
  const start = Object.fromEntries(stores.map(([name]) => [name, []]));
  const typing = { small: [], large: [] };
  for (let i = 0; i < runs; i++) {
    for (const [name, stored] of stores) {
      start[name].push(await lockScreen(page, server.url, stored));
      if (i === 0 && name in typing) typing[name] = await searchKeys(page);
    }
  }
  const notes = parsed.notes.length;
  const ms = (v) => `${v.toFixed(1)} ms`;
  const of = (name, key) => median(start[name].map((r) => r[key]));
  const drawnRatio = of('large', 'drawn') / of('small', 'drawn');
  const keyLarge = median(typing.large);
  console.log(`engine: Chromium ${browser.context.browser()?.version() ?? ''} against dist/, ${runs} starts each (medians)`);
  console.log(`store: ${notes} notes, ${(large.length / 1e6).toFixed(1)} M characters; baseline: the first-run store`);
  console.log(
    `lock screen drawn after navigation: large ${ms(of('large', 'drawn'))}, first-run ${ms(of('small', 'drawn'))}, ` +
      `ratio ${drawnRatio.toFixed(2)} (goal <= 1.1: ${drawnRatio <= 1.1 ? 'met' : 'NOT met'})`,
  );
  console.log(
    `  long tasks after it was drawn: large ${ms(of('large', 'busy'))}, first-run ${ms(of('small', 'busy'))}`,
  );
  for (const [name, label] of [
    ['thousand', '1,000 notes'],
    ['large', `${notes} notes`],
  ]) {
    const ratio = of(name, 'ready') / of('small', 'ready');
    console.log(
      `lock screen interactive (drawn, then 50 ms without a long task), ${label}: ${ms(of(name, 'ready'))}, first-run ` +
        `${ms(of('small', 'ready'))}, ratio ${ratio.toFixed(2)} (goal <= 1.05: ${ratio <= 1.05 ? 'met' : 'NOT met'})`,
    );
  }
  console.log(
    `key press in the global search that finds nothing (${typing.large.length} keys): large ${ms(keyLarge)}, ` +
      `first-run ${ms(median(typing.small))} (goal: under 16 ms: ${keyLarge < 16 ? 'met' : 'NOT met'})`,
  );
} finally {
  await browser.close();
  await server.close();
}
