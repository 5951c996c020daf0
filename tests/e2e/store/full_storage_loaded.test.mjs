// Local storage filled while the app runs, on a machine whose every core is busy: from the refusal on the backup
// file carries the records, so every word typed after it is back after Ctrl+Q and a restart, and Ctrl+Q still
// ends the app at once (the keys must not queue behind writes of the whole store).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import os from 'node:os';
import { after, test } from 'node:test';

import { frontEndMounted, pressKeys, setMasterPassword, startApp, unlockWith } from '../harness.mjs';
import { profileForFile } from '../relaunch.mjs';
import { fillLocalStorage } from '../storedText.mjs';

const password = 'yuklu-dolu-parola';
const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' });

let app = null;
const own = profileForFile(() => app);

// One busy loop a core while local storage refuses and the keys go in; the starts in between run without them, so
// that only the behaviour under test meets the load.
const hogs = [];
function startHogs() {
  for (let i = 0; i < os.availableParallelism(); i++) hogs.push(spawn('sh', ['-c', 'exec yes > /dev/null'], { stdio: 'ignore' }));
}
async function stopHogs() {
  for (const hog of hogs.splice(0)) {
    if (hog.exitCode === null && hog.signalCode === null) {
      hog.kill('SIGKILL');
      await once(hog, 'exit');
    }
  }
}
after(stopHogs);

async function startUnlocked(first = false) {
  app = await startApp({ profile: own.profile, timeoutMs: 60000 });
  await app.waitFor(frontEndMounted, { timeoutMs: 60000 });
  if (first) await setMasterPassword(app, password);
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('.tiptap') !== null`, { timeoutMs: 30000 });
}

const editorText = () => app.execute(`return document.querySelector('.tiptap').textContent`);

const fillStorage = () => fillLocalStorage(app);

// Types the words at the end of the open note, then Ctrl+Q at once; resolves with how long the app took to end.
async function typeAndQuit(words) {
  await app.click('.tiptap');
  const window = app.nativeWindows()[0];
  xdotool('windowfocus', '--sync', window.id);
  xdotool('key', '--clearmodifiers', 'ctrl+End');
  for (const word of words) xdotool('type', '--delay', '25', ` ${word}`);
  // The quit is timed from the moment the page has taken the words: on a machine loaded past its cores the keys
  // themselves take seconds to arrive, whatever the store does, and Ctrl+Q waits behind them.
  if (words.length > 0) {
    await app.waitFor(`document.querySelector('.tiptap').textContent.includes(${JSON.stringify(words.at(-1))})`, {
      timeoutMs: 60000,
    });
  }
  const pressed = Date.now();
  pressKeys(window, 'ctrl+q');
  // A quit stuck behind the page's work is reported as such rather than waited for.
  const ended = await Promise.race([app.exited, new Promise((resolve) => setTimeout(() => resolve('still running after 30 s'), 30000))]);
  const tookMs = Date.now() - pressed;
  assert.deepEqual(ended, { code: 0, signal: null });
  await app.stop();
  app = null;
  return tookMs;
}

test('under load, every word typed after local storage filled up is back, and each Ctrl+Q ends the app within 5 s', async () => {
  await startUnlocked(true);
  startHogs();
  const filler = await fillStorage();
  assert.ok(filler > 4_000_000, `filled ${filler} characters`);

  const typed = [];
  for (const round of [0, 1]) {
    if (round > 0) startHogs();
    const words = Array.from({ length: 5 }, (_, i) => `dolu${round}k${i}`);
    typed.push(...words);
    const tookMs = await typeAndQuit(words);
    await stopHogs();
    assert.ok(tookMs < 5000, `Ctrl+Q in round ${round + 1} took ${tookMs} ms`);
    await startUnlocked();
    const text = await editorText();
    assert.deepEqual(typed.filter((word) => !text.includes(word)), [], `after round ${round + 1} the note shows ${JSON.stringify(text.slice(-160))}`);
  }
  await app.screenshot('store-full-under-load.png');
  await typeAndQuit([]);
});
