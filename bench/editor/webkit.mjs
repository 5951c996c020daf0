// The same key-press measurement as chromium.mjs in WebKitGTK, the desktop shell's engine: the built editor page
// shown by a minimal WebKitGTK program from file://, keys typed through the display server 40 ms apart, the page
// read through WebDriver. Usage (under a display and a session bus):
// node bench/editor/webkit.mjs MINIMAL_EXE INDEX_HTML [presses]
import { execFileSync } from 'node:child_process';
import { makeProfile, nativeWindowsOf, pressKeys, startApp } from '../../tests/e2e/harness.mjs';
import { benchNotes, storeText } from './data.mjs';
import { bareLine, bareProbe, installProbe, largestStoreProbe, ratioLine, report } from './measure.mjs';

const [minimalExe, indexHtml, pressesArg] = process.argv.slice(2);
const presses = Number(pressesArg ?? 100);
const profile = await makeProfile();
const app = await startApp({ profile, executable: minimalExe, args: [indexHtml] });

// Stores the records of count notes and reloads; false when local storage does not take them.
async function load(count) {
  await app.waitFor('document.querySelector(".tiptap") !== null');
  await app.execute('localStorage.clear()');
  const stored = await app.execute(largestStoreProbe, [storeText(benchNotes(count))]);
  if (!stored) return false;
  await app.execute('window.__old = true; location.reload();');
  await app.waitFor('!window.__old && document.querySelector(".tiptap p") !== null');
  await app.execute(`${installProbe}; return true;`);
  await app.click('.tiptap p');
  return true;
}

// WebKit counts two bytes a Turkish character: its quota ends just past 1,000 such notes, so look upward from there.
async function largestCount(limit) {
  let largest = null;
  for (let count = 1050; count <= limit && (await load(count)); count += 50) largest = count;
  return largest;
}

async function block(count) {
  const [window] = nativeWindowsOf(app.pid);
  const before = await app.execute('return window.__editorBench.length');
  pressKeys(window, 'End');
  await app.waitFor(`window.__editorBench.length > ${before}`, { intervalMs: 5 });
  const start = before + 1;
  // xdotool types the keys 40 ms apart without waiting for the page.
  const keys = Array.from({ length: count }, (_, i) => (i % 2 === 0 ? 'a' : 'BackSpace'));
  execFileSync('xdotool', ['key', '--delay', '40', ...keys]);
  await app.waitFor(`window.__editorBench.length >= ${start + count}`, { intervalMs: 20, timeoutMs: 60000 });
  const samples = await app.execute('return window.__editorBench.slice(arguments[0])', [start]);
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
  const keys = Array.from({ length: count }, (_, i) => (i % 2 === 0 ? 'a' : 'BackSpace'));
  execFileSync('xdotool', ['key', '--delay', '40', ...keys]);
  await app.waitFor(`window.__bareBench.length >= ${count}`, { intervalMs: 20, timeoutMs: 60000 });
  return app.execute('return window.__bareBench');
}

try {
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
} finally {
  await app.stop();
  await profile.remove();
}
