// Key press to the next painted frame while typing 40 ms apart, in Chromium against the built editor page (the real
// editor in the real store), with a store of one note, of 1,000 notes and of the largest store the quota takes (up
// to 2,000 notes); all measured in the same run, in alternating blocks. Then the same key in a note whose body holds
// pictures, 2 M characters against 200 K, and the opening of each; and a key in a 2 M text note against a bare
// contenteditable holding the same paragraphs.
// Usage: node bench/editor/chromium.mjs PAGE_DIR [presses per block]
import { serveDist, startBrowser } from '../../ui/browser-tests/harness.mjs';
import { benchNote, benchNotes, longTextBody, storeText } from './data.mjs';
import { imageNote } from './imageNote.mjs';
import {
  bareLine,
  bareEditableProbe,
  bareProbe,
  imageNoteLine,
  installProbe,
  largestStoreProbe,
  longNoteLine,
  openLine,
  openProbe,
  ratioLine,
  report,
  sizeRatioLine,
  storeAtReload,
  timedCount,
} from './measure.mjs';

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
  const start = await page.evaluate(timedCount('__editorBench'));
  let next = Date.now();
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'a' : 'Backspace');
    next += 40;
    await sleep(Math.max(0, next - Date.now()));
  }
  await page.waitForFunction(`${timedCount('__editorBench')} >= ${start + count}`);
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
  await page.waitForFunction(`${timedCount('__bareBench')} >= ${count}`);
  return page.evaluate(() => window.__bareBench.splice(0).filter(Boolean));
}

// The picture notes: a page whose store holds a plain note (open at the start) and the two picture notes.
const imageNotes = [
  { id: 'img-200k', label: 'a note of 200 K characters', chars: 200_000 },
  { id: 'img-2m', label: 'a note of 2 M characters', chars: 2_000_000 },
];

// The other pages share its local storage: they are closed first, so none of them writes over its store.
async function imagePage(others) {
  for (const other of others) await other.close();
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.bringToFront();
  await page.waitForSelector('.tiptap');
  const text = storeText([benchNote(0), { ...benchNote(1), body: `${benchNote(1).body}<p>SON</p>` }, ...imageNotes.map((n) => imageNote(n.id, n.chars))]);
  // The page may be gone before the call answers.
  await page.evaluate(`(function () { ${storeAtReload} }).call(null, ${JSON.stringify(text)})`).catch(() => {});
  await page.waitForFunction(() => !window.__old && document.querySelector('.tiptap p') !== null);
  await page.evaluate(installProbe);
  return page;
}

// Opens the note from another plain one, so each opening starts alike.
async function openImageNote(page, id) {
  await page.evaluate((from) => window.__openNote(from), id === 'n-00000' ? 'n-00001' : 'n-00000');
  await page.waitForFunction(() => document.querySelector('.tiptap')?.lastElementChild?.textContent !== 'SON');
  await page.evaluate(`(function () { ${openProbe} }).apply(null, ${JSON.stringify([id, 'SON'])})`);
  await page.waitForFunction(() => window.__opened !== null, null, { timeout: 60000 });
  return page.evaluate(() => window.__opened);
}

// Keys 40 ms apart at the end of the note's first paragraph, every press counted, and a last "a" whose body the
// block waits to see in the store, so the next block starts with nothing held.
async function imageBlock(page, count) {
  await page.bringToFront();
  await page.click('.tiptap p');
  await page.keyboard.press('End');
  const length = await page.evaluate(() => Number(document.querySelector('.host-state').dataset.bodyLength));
  const start = await page.evaluate(timedCount('__editorBench'));
  let next = Date.now();
  for (let i = 0; i <= count; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'a' : 'Backspace');
    next += 40;
    await sleep(Math.max(0, next - Date.now()));
  }
  await page.waitForFunction(`${timedCount('__editorBench')} >= ${start + count + 1}`);
  await page.waitForFunction(
    (n) => Number(document.querySelector('.host-state').dataset.bodyLength) === n,
    length + 1,
    { timeout: 60000 },
  );
  return page.evaluate((from) => window.__editorBench.slice(from), start);
}

async function imageRounds(others) {
  const page = await imagePage(others);
  const keys = imageNotes.map(() => []);
  const opened = imageNotes.map(() => []);
  const plainOpened = [];
  for (let round = 0; round < 4; round++) {
    plainOpened.push(await openImageNote(page, 'n-00001'));
    for (const [i, note] of imageNotes.entries()) {
      opened[i].push(await openImageNote(page, note.id));
      // The first block of a note warms its engine up and is not counted.
      const samples = await imageBlock(page, round === 0 ? 10 : presses / 2);
      if (round > 0) keys[i].push(...samples);
    }
  }
  for (const [i, note] of imageNotes.entries()) console.log(imageNoteLine('Chromium', note.label, keys[i]));
  console.log(sizeRatioLine('Chromium', keys[0], keys[1], '200 K', '2 M'));
  console.log(openLine('Chromium', 'a plain note of 2.5 K characters (baseline)', plainOpened));
  for (const [i, note] of imageNotes.entries()) console.log(openLine('Chromium', note.label, opened[i]));
  await page.close();
}

// The 2 M text note (3,679 paragraphs) typed in its middle at a user's pace, against a bare contenteditable holding
// the same paragraphs in a page of its own, in alternating blocks.
const longGapMs = 150;
async function longKeys(page, list, count) {
  await page.bringToFront();
  const start = await page.evaluate(timedCount(list));
  let next = Date.now();
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'a' : 'Backspace');
    next += longGapMs;
    await sleep(Math.max(0, next - Date.now()));
  }
  await page.waitForFunction(`${timedCount(list)} >= ${start + count}`, null, { timeout: 60000 });
  return page.evaluate(([name, from]) => window[name].slice(from).filter(Boolean), [list, start]);
}

async function longNoteRounds() {
  const body = longTextBody();
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('.tiptap');
  const text = storeText([benchNote(0), { ...benchNote(1), id: 'long', body }]);
  await page.evaluate(`(function () { ${storeAtReload} }).call(null, ${JSON.stringify(text)})`).catch(() => {});
  await page.waitForFunction(() => !window.__old && document.querySelector('.tiptap p') !== null);
  await page.evaluate(() => window.__openNote('long'));
  await page.waitForFunction(() => document.querySelectorAll('.tiptap > p').length >= 3679, null, { timeout: 120000 });
  await page.evaluate(installProbe);
  await page.locator('.tiptap > p').nth(1839).click();
  await page.keyboard.press('End');
  const bare = await browser.context.newPage();
  await bare.setContent(`<div id="bench-bare" contenteditable="true" style="font: 15px sans-serif">${body}</div>`);
  await bare.evaluate(bareEditableProbe);
  await bare.locator('#bench-bare > p').nth(1839).click();
  await bare.keyboard.press('End');
  const editorKeys = [];
  const bareKeys = [];
  await longKeys(page, '__editorBench', 10);
  await longKeys(bare, '__bareBench', 10);
  for (let round = 0; round < 3; round++) {
    editorKeys.push(...(await longKeys(page, '__editorBench', presses / 2)));
    bareKeys.push(...(await longKeys(bare, '__bareBench', presses / 2)));
  }
  console.log(longNoteLine('Chromium', editorKeys, bareKeys));
  await page.close();
  await bare.close();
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
  await imageRounds([...stores.map((store) => store.page), barePage]);
  await longNoteRounds();
} finally {
  await browser.close();
  await server.close();
}
