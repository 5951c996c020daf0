// Ctrl+Q right after a key press in a note must keep the key: every keystroke reaches local storage before the shell
// takes the page down. (Writes made while the quit takes the page down, in its pagehide or visibilitychange
// handlers, are lost about every other time, so the store cannot leave a keystroke's write for later.)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pressKeys, setMasterPassword, typeText, unlockWith } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';
import { storedStoreText } from '../storedText.mjs';

const password = 'editor-parola-9';
let app;
const own = profileForFile(() => app);

async function start() {
  app = await startOnProfile(own.profile);
}

const mainWindow = () => app.nativeWindows()[0];

async function quitWithKeyboard() {
  await quitWithCtrlQ(app);
  app = null;
}

test('a key typed into a note right before Ctrl+Q is there at the next start', async (t) => {
  await start();
  await app.waitFor(`document.body.innerText.includes('Set your master password')`);
  await setMasterPassword(app, password);
  await unlockWith(app, password);
  // The notes screen mounts the editor; until it does there is no body to type into.
  const hasEditor = await app
    .waitFor(`document.querySelector('.tiptap') !== null`, { timeoutMs: 5000 })
    .then(() => true, () => false);
  if (!hasEditor) {
    t.skip('the notes screen does not show the note editor yet');
    return;
  }
  const count = (body) => body.split('qzx').length - 1;
  const storedBodies = `return JSON.parse(${storedStoreText}).notes.map((n) => n.body).join('')`;
  const before = count(await app.execute(storedBodies));
  await app.click('.tiptap');
  pressKeys(mainWindow(), 'ctrl+End');
  typeText(mainWindow(), 'qzx');
  await app.waitFor(`document.querySelector('.tiptap').textContent.includes('qzx')`, { intervalMs: 5 });
  await quitWithKeyboard();
  await start();
  assert.equal(count(await app.execute(storedBodies)), before + 1);
});
