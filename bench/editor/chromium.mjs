// Key press to a stored body and a settled screen, in Chromium against the built editor page, with a store of one
// note and with a store of 1,000 notes (about 3 MB); both measured in the same run, in alternating blocks.
// Usage: node bench/editor/chromium.mjs PAGE_DIR [presses per block]
import { serveDist, startBrowser } from '../../ui/browser-tests/harness.mjs';
import { benchNotes, storeText } from './data.mjs';
import { installProbe, summarise } from './measure.mjs';

const [pageDir, pressesArg] = process.argv.slice(2);
const presses = Number(pressesArg ?? 100);
const server = await serveDist(pageDir);
const browser = await startBrowser();

async function openStore(count) {
  const page = await browser.context.newPage();
  await page.goto(server.url);
  const text = storeText(benchNotes(count));
  await page.evaluate((t) => localStorage.setItem('velora:v1', t), text);
  await page.reload();
  await page.waitForSelector('.tiptap');
  await page.evaluate(installProbe);
  await page.click('.tiptap p');
  await page.keyboard.press('End');
  return { page, bytes: text.length };
}

async function block(store, count) {
  const { page } = store;
  await page.bringToFront();
  const start = await page.evaluate(() => window.__editorBench.length);
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'a' : 'Backspace');
    await page.waitForFunction((n) => window.__editorBench.length > n, start + i);
  }
  const samples = await page.evaluate((from) => window.__editorBench.slice(from), start);
  if (samples.some((s) => !s.stored)) throw new Error('a key press did not reach the store before the screen settled');
  return samples.map((s) => s.ms);
}

try {
  const one = await openStore(1);
  const many = await openStore(1000);
  await block(one, 20);
  await block(many, 20);
  const results = { one: [], many: [] };
  for (let round = 0; round < 4; round++) {
    results.one.push(...(await block(one, presses)));
    results.many.push(...(await block(many, presses)));
  }
  const a = summarise(results.one);
  const b = summarise(results.many);
  const fmt = (s) => `median ${s.median.toFixed(2)} ms, p95 ${s.p95.toFixed(2)} ms (${s.count} presses)`;
  console.log(`store of 1 note (${(one.bytes / 1024).toFixed(0)} KB):        ${fmt(a)}`);
  console.log(`store of 1,000 notes (${(many.bytes / 1048576).toFixed(1)} MB):  ${fmt(b)}`);
  console.log(`ratio of medians 1,000 / 1: ${(b.median / a.median).toFixed(2)} (goal ≤ 1.5; 1,000-note median goal < 16 ms)`);
} finally {
  await browser.close();
  await server.close();
}
