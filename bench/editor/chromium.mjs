// Key press to the next painted frame while typing 40 ms apart, in Chromium against the built editor page (the real
// editor in the real store), with a store of one note, of 1,000 notes and of the largest store the quota takes (up
// to 2,000 notes); all measured in the same run, in alternating blocks.
// Usage: node bench/editor/chromium.mjs PAGE_DIR [presses per block]
import { serveDist, startBrowser } from '../../ui/browser-tests/harness.mjs';
import { benchNotes, storeText } from './data.mjs';
import { bareLine, bareProbe, installProbe, largestStoreProbe, ratioLine, report } from './measure.mjs';

const [pageDir, pressesArg] = process.argv.slice(2);
const presses = Number(pressesArg ?? 100);
const server = await serveDist(pageDir);
const browser = await startBrowser();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function openStore(count) {
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.evaluate(() => localStorage.clear());
  const text = storeText(benchNotes(count));
  const stored = await page.evaluate(`(function () { ${largestStoreProbe} }).call(null, ${JSON.stringify(text)})`);
  if (!stored) {
    await page.close();
    return null;
  }
  await page.reload();
  await page.waitForSelector('.tiptap');
  await page.evaluate(installProbe);
  await page.click('.tiptap p');
  await page.keyboard.press('End');
  return { page, count, bytes: text.length };
}

async function largestStore(limit) {
  for (let count = limit; count > 1000; count -= 100) {
    const store = await openStore(count);
    if (store) return store;
  }
  return null;
}

// Keys 40 ms apart, without waiting for the page between them.
async function block(store, count) {
  const { page } = store;
  await page.bringToFront();
  const start = await page.evaluate(() => window.__editorBench.length);
  let next = Date.now();
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'a' : 'Backspace');
    next += 40;
    await sleep(Math.max(0, next - Date.now()));
  }
  await page.waitForFunction((n) => window.__editorBench.length >= n, start + count);
  const samples = await page.evaluate((from) => window.__editorBench.slice(from), start);
  // A press whose body had not reached the store by its frame measures nothing of the store: named, not counted.
  const missed = samples.filter((s) => !s.stored).length;
  if (missed > 0) console.log(`(${missed} of ${samples.length} presses had not reached the store by their frame)`);
  return samples.filter((s) => s.stored);
}

// The baseline: the same keys into a bare text area of a page of its own.
async function bareBlock(page, count) {
  await page.bringToFront();
  await page.evaluate(bareProbe);
  let next = Date.now();
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'a' : 'Backspace');
    next += 40;
    await sleep(Math.max(0, next - Date.now()));
  }
  await page.waitForFunction((n) => window.__bareBench.length >= n, count);
  return page.evaluate(() => window.__bareBench.splice(0));
}

try {
  const stores = [await openStore(1), await openStore(1000), await largestStore(2000)].filter(Boolean);
  for (const store of stores) await block(store, 20);
  const results = stores.map(() => []);
  const barePage = (await openStore(1)).page;
  const bare = [];
  for (let round = 0; round < 4; round++) {
    bare.push(...(await bareBlock(barePage, presses)));
    for (const [i, store] of stores.entries()) results[i].push(...(await block(store, presses)));
  }
  console.log(bareLine('Chromium', bare));
  for (const [i, store] of stores.entries()) {
    console.log(report('Chromium', `store of ${store.count} notes (${(store.bytes / 1048576).toFixed(2)} M characters)`, results[i]));
  }
  for (let i = 1; i < stores.length; i++) console.log(ratioLine('Chromium', results[0], results[i], `${stores[i].count} notes`));
} finally {
  await browser.close();
  await server.close();
}
