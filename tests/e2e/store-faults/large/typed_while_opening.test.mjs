// 12,000 notes kept in the backup file alone: the password, Return, and at once Ctrl+N and a word, while the window
// still says the records are opening. The word must not be dropped: the new note holds it once the records are
// open, and the data folder holds it after the quit.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pressKeys, setMasterPassword, typeText, unlockWith } from '../../harness.mjs';
import { profileForFile, startOnProfile, unlockAtOnce } from '../../relaunch.mjs';
import { manyNotes, shownNoteCount, storeText, writeBackup } from '../../store/noteStore.mjs';
import { folderHolds, quit } from '../folderStore.mjs';

const password = 'hemen-yaz-parola';
const noteCount = 12_000;
const word = 'acilirkenyazilan';
const slow = { timeoutMs: 180000, intervalMs: 250 };

let app = null;
const own = profileForFile(() => app);

const opening = `document.querySelector('.statusbar') === null || ${shownNoteCount} === null`;
const newNoteText = `(() => {
  const row = [...document.querySelectorAll('.note-item')].find((r) => !/^e2e-\\d+$/.test(r.dataset.noteId));
  return row ? row.textContent : null;
})()`;

test('a word typed at once after Ctrl+N while 12,000 notes open is kept', async () => {
  writeBackup(own.profile, storeText(manyNotes(noteCount, 1500)));
  app = await startOnProfile(own.profile, { timeoutMs: 60000 });
  await setMasterPassword(app, password, slow);
  await unlockWith(app, password, slow);
  await app.waitFor(`${shownNoteCount} === ${noteCount}`, slow);
  await quit(app);

  app = await startOnProfile(own.profile, { timeoutMs: 60000 });
  await unlockAtOnce(app, password, slow);
  const window = app.nativeWindows()[0];
  pressKeys(window, 'ctrl+n');
  typeText(window, word);
  const typedWhileOpening = await app.execute(`return ${opening}`);
  await app.waitFor(`${shownNoteCount} === ${noteCount + 1}`, slow);
  // The new note's row shows its first words once the editor has handed them to the store.
  const inNewNote = await app.waitFor(`(${newNoteText} ?? '').includes(${JSON.stringify(word)})`, { timeoutMs: 30000 })
    .then(() => true, () => false);
  await quit(app);
  app = null;
  assert.ok(typedWhileOpening, 'the word was typed while the records were still opening');
  assert.deepEqual({ inNewNote, inFolder: folderHolds(own.profile, word) }, { inNewNote: true, inFolder: true });
});
