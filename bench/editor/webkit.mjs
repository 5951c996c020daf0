// The same key-press measurement as chromium.mjs in WebKitGTK, the desktop shell's engine: the built editor page
// shown by a minimal WebKitGTK program from file://, the page read through WebDriver. Keys go through the display
// server 40 ms apart from the key sender (bench/key_sender.c), which notes the wall clock as it sends each one; a
// key is timed from there to the frame that shows it, read in the page on the same wall clock (wallClockProbe).
// WebKitGTK's own event times are on another base and cannot be used. Then the same key in a note whose body holds
// pictures, 2 M characters against 200 K, and the opening of each.
// Usage (under a display and a session bus):
// node bench/editor/webkit.mjs MINIMAL_EXE INDEX_HTML KEY_SENDER [presses]
// BENCH_EDITOR_PICTURES_ONLY=1 measures only the picture notes.
import { execFileSync } from 'node:child_process';
import { makeProfile, nativeWindowsOf, pressKeys, startApp } from '../../tests/e2e/harness.mjs';
import { benchNote, benchNotes, storeText } from './data.mjs';
import { imageNote } from './imageNote.mjs';
import {
  bareLine,
  bareProbe,
  imageNoteLine,
  installProbe,
  largestStoreProbe,
  openLine,
  openProbe,
  ratioLine,
  report,
  sizeRatioLine,
  storeAtReload,
  timedCount,
  wallClockProbe,
} from './measure.mjs';
import { startKeySender } from '../keySender.mjs';

const [minimalExe, indexHtml, keySenderExe, pressesArg] = process.argv.slice(2);
const presses = Number(pressesArg ?? 100);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const profile = await makeProfile();
const app = await startApp({ profile, executable: minimalExe, args: [indexHtml] });

const keys = startKeySender(keySenderExe);

// Types the keys 40 ms apart without waiting for the page; resolves with the time each was sent.
async function typeKeys(list) {
  const [window] = nativeWindowsOf(app.pid);
  execFileSync('xdotool', ['windowfocus', '--sync', window.id]);
  const sent = [];
  let next = Date.now();
  for (const key of list) {
    sent.push(await keys.send(key));
    next += 40;
    await sleep(Math.max(0, next - Date.now()));
  }
  return sent;
}

const alternating = (count) => Array.from({ length: count }, (_, i) => (i % 2 === 0 ? 'a' : 'BackSpace'));

// Each press's time from its sending to its frame; a negative one would mean the two clocks disagree.
function timed(samples, sent) {
  if (samples.length !== sent.length) throw new Error(`${sent.length} keys sent, ${samples.length} seen by the page`);
  return samples.map((sample, i) => {
    const ms = sample.frameAt - sent[i];
    if (ms < 0) throw new Error(`a key timed at ${ms.toFixed(2)} ms: the page's clock is not the sender's`);
    return { ...sample, ms };
  });
}

async function installProbes() {
  await app.execute(`${installProbe}; return true;`);
  await app.execute(wallClockProbe);
}

// Stores the given store text with room to spare and reloads; false when local storage does not take it.
async function loadText(text) {
  await app.waitFor('document.querySelector(".tiptap") !== null');
  await app.execute('localStorage.clear()');
  const stored = await app.execute(largestStoreProbe, [text]);
  if (!stored) return false;
  await app.execute('window.__old = true; location.reload();');
  await app.waitFor('!window.__old && document.querySelector(".tiptap p") !== null');
  await installProbes();
  return true;
}

// Stores the records of count notes and reloads; false when local storage does not take them.
async function load(count) {
  if (!(await loadText(storeText(benchNotes(count))))) return false;
  await app.click('.tiptap p');
  return true;
}

// WebKit counts two bytes a Turkish character: its quota ends just past 1,000 such notes, so look upward from there.
async function largestCount(limit) {
  let largest = null;
  for (let count = 1050; count <= limit && (await load(count)); count += 50) largest = count;
  return largest;
}

// Puts the cursor at the end of the clicked paragraph, untimed.
async function toLineEnd() {
  const [window] = nativeWindowsOf(app.pid);
  const before = await app.execute(`return ${timedCount('__editorBench')}`);
  pressKeys(window, 'End');
  await app.waitFor(`${timedCount('__editorBench')} > ${before}`, { intervalMs: 5 });
  return before + 1;
}

async function block(count) {
  const start = await toLineEnd();
  const sent = await typeKeys(alternating(count));
  await app.waitFor(`${timedCount('__editorBench')} >= ${start + count}`, { intervalMs: 20, timeoutMs: 60000 });
  const samples = timed(await app.execute('return window.__editorBench.slice(arguments[0])', [start]), sent);
  // A press whose body had not reached the store by its frame measures nothing of the store: named, not counted.
  const missed = samples.filter((s) => !s.stored).length;
  if (missed > 0) console.log(`(${missed} of ${samples.length} presses had not reached the store by their frame)`);
  return samples.filter((s) => s.stored);
}

// The baseline: the same keys into a bare text area of the 1-note page.
async function bareBlock(count) {
  await load(1);
  await app.execute(`${bareProbe}; return true;`);
  await app.waitFor('document.activeElement && document.activeElement.id === "bench-bare"');
  const sent = await typeKeys(alternating(count));
  await app.waitFor(`${timedCount('__bareBench')} >= ${count}`, { intervalMs: 20, timeoutMs: 60000 });
  return timed(await app.execute('return window.__bareBench'), sent);
}

// The picture notes, in one store with a plain note (open at the start).
const imageNotes = [
  { id: 'img-200k', label: 'a note of 200 K characters', chars: 200_000 },
  { id: 'img-2m', label: 'a note of 2 M characters', chars: 2_000_000 },
];

// Opens the note from another plain one, so each opening starts alike.
async function openImageNote(id) {
  await app.execute("window.__openNote(arguments[0])", [id === 'n-00000' ? 'n-00001' : 'n-00000']);
  await app.waitFor("document.querySelector('.tiptap')?.lastElementChild?.textContent !== 'SON'");
  await app.execute(openProbe, [id, 'SON']);
  return app.waitFor('window.__opened', { intervalMs: 20, timeoutMs: 60000 });
}

// Keys at the end of the note's first paragraph, every press counted, and a last "a" whose body the block waits to
// see in the store, so the next block starts with nothing held.
async function imageBlock(count) {
  await app.click('.tiptap p');
  const start = await toLineEnd();
  const length = await app.execute("return Number(document.querySelector('.host-state').dataset.bodyLength)");
  const sent = await typeKeys(alternating(count + 1));
  await app.waitFor(`${timedCount('__editorBench')} >= ${start + count + 1}`, { intervalMs: 20, timeoutMs: 60000 });
  await app.waitFor(`Number(document.querySelector('.host-state').dataset.bodyLength) === ${length + 1}`, {
    intervalMs: 20,
    timeoutMs: 60000,
  });
  return timed(await app.execute('return window.__editorBench.slice(arguments[0])', [start]), sent);
}

async function imageRounds() {
  const text = storeText([benchNote(0), { ...benchNote(1), body: `${benchNote(1).body}<p>SON</p>` }, ...imageNotes.map((n) => imageNote(n.id, n.chars))]);
  await app.execute(storeAtReload, [text]);
  await app.waitFor('!window.__old && document.querySelector(".tiptap p") !== null');
  await installProbes();
  const keyed = imageNotes.map(() => []);
  const opened = imageNotes.map(() => []);
  const plainOpened = [];
  for (let round = 0; round < 3; round++) {
    plainOpened.push(await openImageNote('n-00001'));
    for (const [i, note] of imageNotes.entries()) {
      opened[i].push(await openImageNote(note.id));
      // The first block of a note warms its engine up and is not counted.
      const samples = await imageBlock(round === 0 ? 10 : presses / 2);
      if (round > 0) keyed[i].push(...samples);
    }
  }
  for (const [i, note] of imageNotes.entries()) console.log(imageNoteLine('WebKitGTK', note.label, keyed[i]));
  console.log(sizeRatioLine('WebKitGTK', keyed[0], keyed[1], '200 K', '2 M'));
  console.log(openLine('WebKitGTK', 'a plain note of 2.5 K characters (baseline)', plainOpened));
  for (const [i, note] of imageNotes.entries()) console.log(openLine('WebKitGTK', note.label, opened[i]));
}

try {
  if (process.env.BENCH_EDITOR_PICTURES_ONLY !== '1') {
    const largest = await largestCount(2000);
    const counts = [1, 1000, ...(largest ? [largest] : [])];
    const results = Object.fromEntries(counts.map((c) => [c, []]));
    const bare = [];
    for (let round = 0; round < 2; round++) {
      bare.push(...(await bareBlock(presses)));
      for (const count of counts) {
        await load(count);
        await block(10);
        results[count].push(...(await block(presses)));
      }
    }
    console.log(bareLine('WebKitGTK', bare));
    for (const count of counts) console.log(report('WebKitGTK', `store of ${count} notes`, results[count]));
    for (const count of counts.slice(1)) console.log(ratioLine('WebKitGTK', results[1], results[count], `${count} notes`));
  }
  await imageRounds();
} finally {
  keys.stop();
  await app.stop();
  await profile.remove();
}
