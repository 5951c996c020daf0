// The global search in Chromium against the built dist/: the 5,000 notes in local storage or nothing there (the
// first-run store), each page load `runs` times, alternating; Ctrl+K and the keys through the keyboard.
// Usage: node bench/global-search/chromium.mjs [runs] [DIST_DIR] (another build of the front end, to compare two)
import { serveDist, startBrowser } from '../../ui/browser-tests/harness.mjs';
import { shownNoteCount } from '../../tests/e2e/store/noteStore.mjs';
import { installProbe, keyGapMs, keys, largeStore, noteCount, pauseBeforeSearchMs, report } from './keys.mjs';

const [runsArg, dist] = process.argv.slice(2);
const runs = Number(runsArg ?? 3);
const password = 'bench-parola-1';
const large = largeStore();

const server = await serveDist(dist);
const browser = await startBrowser();
try {
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  await page.goto(server.url);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByLabel('Parola', { exact: true }).waitFor();

  const oneStart = async (stored) => {
    await page.evaluate((text) => {
      localStorage.removeItem('velora:v1:journal');
      if (text === null) localStorage.removeItem('velora:v1');
      else localStorage.setItem('velora:v1', text);
    }, stored);
    await page.goto(server.url);
    const field = page.getByLabel('Parola', { exact: true });
    await field.fill(password);
    await field.press('Enter');
    await page.locator('.rail').waitFor();
    if (stored !== null) await page.waitForFunction(`${shownNoteCount} === ${noteCount}`, null, { timeout: 120000 });
    await page.waitForTimeout(pauseBeforeSearchMs);
    await page.keyboard.press('Control+k');
    await page.waitForFunction(() => document.activeElement?.matches('.cmdk input') === true);
    await page.evaluate(installProbe);
    for (const [i, key] of [...keys].entries()) {
      await page.keyboard.press(key);
      await page.waitForFunction((n) => window.__searchBench.results.length > n, i);
      await page.waitForTimeout(keyGapMs);
    }
    return page.evaluate(() => window.__searchBench.results);
  };

  const results = { small: [], large: [] };
  for (let i = 0; i < runs; i++) {
    results.small.push(await oneStart(null));
    results.large.push(await oneStart(large));
  }
  report('Chromium', results);
} finally {
  await browser.close();
  await server.close();
}
