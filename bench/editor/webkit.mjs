// The same key-press measurement as chromium.mjs in WebKitGTK, the desktop shell's engine: the built editor page
// shown by a minimal WebKitGTK program from file://, keys typed through the display server, the page read through
// WebDriver. Usage (under a display and a session bus): node bench/editor/webkit.mjs MINIMAL_EXE INDEX_HTML [presses]
import { makeProfile, nativeWindowsOf, pressKeys, startApp } from '../../tests/e2e/harness.mjs';
import { benchNotes, storeText } from './data.mjs';
import { installProbe, summarise } from './measure.mjs';

const [minimalExe, indexHtml, pressesArg] = process.argv.slice(2);
const presses = Number(pressesArg ?? 100);
const profile = await makeProfile();
const app = await startApp({ profile, executable: minimalExe, args: [indexHtml] });

async function load(count) {
  await app.waitFor('document.querySelector(".tiptap") !== null');
  await app.execute('localStorage.setItem("velora:v1", arguments[0]); window.__old = true; location.reload();', [
    storeText(benchNotes(count)),
  ]);
  await app.waitFor('!window.__old && document.querySelector(".tiptap p") !== null');
  await app.execute(`${installProbe}; return true;`);
  await app.click('.tiptap p');
}

async function block(count) {
  const [window] = nativeWindowsOf(app.pid);
  const before = await app.execute('return window.__editorBench.length');
  pressKeys(window, 'End');
  await app.waitFor(`window.__editorBench.length > ${before}`, { intervalMs: 5 });
  const start = before + 1;
  for (let i = 0; i < count; i++) {
    pressKeys(window, i % 2 === 0 ? 'a' : 'BackSpace');
    await app.waitFor(`window.__editorBench.length > ${start + i}`, { intervalMs: 5 });
  }
  const samples = await app.execute('return window.__editorBench.slice(arguments[0])', [start]);
  if (samples.some((s) => !s.stored)) throw new Error('a key press did not reach the store before the screen settled');
  return samples.map((s) => s.ms);
}

try {
  const results = { 1: [], 1000: [] };
  for (let round = 0; round < 2; round++) {
    for (const count of [1, 1000]) {
      await load(count);
      await block(10);
      results[count].push(...(await block(presses)));
    }
  }
  const a = summarise(results[1]);
  const b = summarise(results[1000]);
  const fmt = (s) => `median ${s.median.toFixed(2)} ms, p95 ${s.p95.toFixed(2)} ms (${s.count} presses)`;
  console.log(`WebKitGTK, store of 1 note:       ${fmt(a)}`);
  console.log(`WebKitGTK, store of 1,000 notes:  ${fmt(b)}`);
  console.log(`WebKitGTK, ratio of medians 1,000 / 1: ${(b.median / a.median).toFixed(2)}`);
} finally {
  await app.stop();
  await profile.remove();
}
