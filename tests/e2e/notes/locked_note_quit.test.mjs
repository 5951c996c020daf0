// A locked note open with its password, typed into and quit with Ctrl+Q at once, well inside the pause after which
// its text is sealed again: every key is there, still sealed, at the next start.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import { pressKeys, setMasterPassword, typeText, unlockWith } from '../harness.mjs';
import { profileForFile, startOnProfile } from '../relaunch.mjs';

const appPassword = 'kilitli-not-parola';
const notePassword = 'not-sifresi';
const rounds = 10;

let app = null;
const own = profileForFile(() => app);
const typed = [];

const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' });
const editorText = () => app.execute(`return document.querySelector('.tiptap').textContent`);

// Starts the app and unlocks it; the locked note is the active one, so its lock screen asks for its password.
async function startAndOpenNote() {
  app = await startOnProfile(own.profile);
  await unlockWith(app, appPassword);
  await app.waitFor(`document.activeElement?.matches('.vault-lock input[type=password]')`);
  typeText(app.nativeWindows()[0], notePassword);
  pressKeys(app.nativeWindows()[0], 'Return');
  await app.waitFor(`document.querySelector('.tiptap') !== null`);
}

test('keys typed into an open locked note right before Ctrl+Q are all back, sealed', async () => {
  app = await startOnProfile(own.profile);
  await setMasterPassword(app, appPassword);
  await unlockWith(app, appPassword);
  await app.waitFor(`document.querySelector('.tiptap') !== null`);
  await app.execute(`document.querySelector('button[data-tb="lock"]').click()`);
  await app.waitFor(`document.activeElement?.matches('.modal-input')`);
  const window = app.nativeWindows()[0];
  typeText(window, notePassword);
  pressKeys(window, 'Tab');
  typeText(window, notePassword);
  pressKeys(window, 'Return');
  await app.waitFor(`document.querySelector('.modal-overlay') === null && document.querySelector('.tab .tab-t') !== null`);

  for (let round = 0; round < rounds; round++) {
    await app.click('.tiptap');
    const focused = app.nativeWindows()[0];
    xdotool('windowfocus', '--sync', focused.id);
    xdotool('key', '--clearmodifiers', 'ctrl+End');
    const word = ` kl${round.toString(36)}q${((round * 7) % 36).toString(36)}`;
    typed.push(word);
    // 12 ms a key, then Ctrl+Q as soon as the last key has gone out.
    xdotool('type', '--delay', '12', word);
    xdotool('key', '--clearmodifiers', 'ctrl+q');
    assert.deepEqual(await app.exited, { code: 0, signal: null }, `Ctrl+Q ends the app (round ${round + 1})`);
    await app.stop();
    app = null;

    await startAndOpenNote();
    const text = await editorText();
    const missing = typed.filter((w) => !text.includes(w.trim()));
    assert.deepEqual(missing, [], `round ${round + 1}: every word is back (the note shows ${JSON.stringify(text.slice(-120))})`);
    // Nothing of it is stored in the clear.
    const clear = await app.execute(
      `return Object.keys(localStorage).some((k) => (localStorage.getItem(k) ?? '').includes(${JSON.stringify(word.trim())}))`,
    );
    assert.equal(clear, false, `round ${round + 1}: the typed word is in no stored text`);
  }
});
