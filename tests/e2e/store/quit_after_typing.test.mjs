// Typing into a note and quitting at once keeps every key, whichever way the app ends: Ctrl+Q pressed right after
// the last key (the page takes it after the keys before it), SIGTERM a moment after typing, and the menu-bar icon's
// quit (both make the shell ask the page to write before the window goes). A quit of the shell's must end through
// the page's own exit request, which the shell tells on standard error, never through its wait running out.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import { startCpuHog } from '../cpuHog.mjs';
import { setMasterPassword, unlockWith, waitUntil } from '../harness.mjs';
import { profileForFile, startOnProfile } from '../relaunch.mjs';
import { clickMenuItem, trayItemOf } from '../tray.mjs';

const password = 'yazip-cik-parola';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let app = null;
const own = profileForFile(() => app);
// Every word typed so far, each of which every later start must show.
const typed = [];

const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' });

// Starts the app, unlocks it and waits for the note editor; the first start sets the master password.
async function startUnlocked(first = false) {
  app = await startOnProfile(own.profile);
  if (first) await setMasterPassword(app, password);
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('.tiptap') !== null`);
}

const editorText = () => app.execute(`return document.querySelector('.tiptap').textContent`);

// The cursor at the end of the open note's body, the window focused for the keys that follow.
async function focusEnd() {
  await app.click('.tiptap');
  const window = app.nativeWindows()[0];
  xdotool('windowfocus', '--sync', window.id);
  xdotool('key', '--clearmodifiers', 'ctrl+End');
  return window;
}

async function assertEveryWordShown(way) {
  const text = await editorText();
  const missing = typed.filter((word) => !text.includes(word));
  assert.deepEqual(missing, [], `after ${way} the note holds every word typed before (it shows ${JSON.stringify(text.slice(-120))})`);
}

const pageAnswered = 'quit: the page made its writes and asked to exit';

// `shellQuit`: the shell, not the page, starts this way out, and must hand it to the page. `load`: a hog runs on
// every core from the first key to the exit.
async function quitAndRestart(way, quit, { shellQuit = true, load = false } = {}) {
  // Short words: a loaded machine's page may take a key in 100 ms or more, and the shell waits 5 s at most.
  const word = `k${typed.length.toString(36)}x${(typed.length * 7 % 36).toString(36)}`;
  const window = await focusEnd();
  typed.push(` ${word}`);
  const hog = load ? startCpuHog() : null;
  try {
    await quit(window, ` ${word}`);
    assert.deepEqual(await app.exited, { code: 0, signal: null }, `${way} ends the app with status 0`);
  } finally {
    await hog?.stop();
  }
  if (shellQuit) assert.ok(app.stderr().includes(pageAnswered), `${way} ends through the page's exit request`);
  await app.stop();
  app = null;
  await startUnlocked();
  await assertEveryWordShown(way);
}

test('every key typed before Ctrl+Q, SIGTERM or the menu-bar icon\'s quit is there at the next start', async () => {
  await startUnlocked(true);

  // 12 ms a key, then Ctrl+Q as soon as the last key has gone out: nothing waits for the page in between.
  for (let round = 0; round < 20; round++) {
    await quitAndRestart(`Ctrl+Q (round ${round + 1})`, (window, text) => {
      xdotool('type', '--delay', '12', text);
      xdotool('key', '--clearmodifiers', 'ctrl+q');
    }, { shellQuit: false });
  }

  // A termination signal 300 ms after the last key, well before the store's pause.
  for (let round = 0; round < 3; round++) {
    await quitAndRestart(`SIGTERM (round ${round + 1})`, async (window, text) => {
      xdotool('type', '--delay', '12', text);
      await sleep(300);
      app.child.kill('SIGTERM');
    });
  }

  // The same on a machine loaded past its cores, where the signal's turn can come before the keys the display has
  // already sent are read.
  for (let round = 0; round < 10; round++) {
    await quitAndRestart(`SIGTERM under load (round ${round + 1})`, async (window, text) => {
      xdotool('type', '--delay', '12', text);
      await sleep(300);
      app.child.kill('SIGTERM');
    }, { load: true });
  }

  // The icon's "Çıkış", clicked over the session bus as the tray host would, right after the last key.
  for (let round = 0; round < 3; round++) {
    await quitAndRestart(`the tray's quit (round ${round + 1})`, async (window, text) => {
      const item = await waitUntil(() => trayItemOf(app.pid));
      xdotool('type', '--delay', '12', text);
      clickMenuItem(item, 'Çıkış');
    });
  }
});
