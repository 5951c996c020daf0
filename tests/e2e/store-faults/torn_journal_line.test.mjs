// A store kept in the data folder alone (local storage full) whose journal file ends in a line cut short, as a
// crash or a full disk mid-append leaves it (cut while the app is stopped). One change after the start, then
// kill -9 before the next whole write: the change must be there at the next start.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { killTree } from '../killTree.mjs';
import { pressKeys, waitUntil } from '../harness.mjs';
import { profileForFile } from '../relaunch.mjs';
import { fillLocalStorage } from '../storedText.mjs';
import { manyNotes, noteId, shownNoteCount, storeText, writeBackup } from '../store/noteStore.mjs';
import { backupNotes, folderBytes, journalName, quit, startUnlocked } from './folderStore.mjs';

const password = 'yirtik-satir-parola';
// With the note the first start adds.
const noteCount = 20;
const wait = { timeoutMs: 60000, intervalMs: 100 };

let app = null;
const own = profileForFile(() => app);
const star = (i) => `.note-item[data-note-id="${noteId(i)}"] .ni-star`;
const pinnedShown = (i) => `document.querySelector('${star(i)}.on') !== null`;

// The star shows while the pointer is over its row: a click on the row puts it there.
async function pin(i) {
  await app.click(`.note-item[data-note-id="${noteId(i)}"]`, wait);
  await app.click(star(i), wait);
  await app.waitFor(pinnedShown(i), wait);
}

// Pins note i (one change, one journal line) and kills the app with everything it runs once the journal file holds
// a whole line naming the note, before the pause's whole write starts it afresh. Gives the journal as the kill left
// it.
async function pinAndKill(i) {
  await pin(i);
  await waitUntil(() => {
    const bytes = folderBytes(own.profile, journalName);
    return bytes !== null && bytes.at(-1) === 0x0a && bytes.includes(JSON.stringify(noteId(i)));
  }, { timeoutMs: 30000, intervalMs: 10 });
  killTree(app.pid);
  await app.stop();
  app = null;
  return folderBytes(own.profile, journalName);
}

test('a journal whose last line is cut: the first change after the start survives a kill -9', async () => {
  writeBackup(own.profile, storeText(manyNotes(noteCount - 1, 400)));
  const journal = path.join(own.profile.appDataDir, journalName);

  // The records leave local storage once it is full: from then on the data folder alone holds them.
  // A new note writes the whole text, which local storage refuses.
  app = await startUnlocked(own.profile, { password, noteCount: noteCount - 1, first: true, open: false, wait });
  await fillLocalStorage(app);
  pressKeys(app.nativeWindows()[0], 'ctrl+n');
  await app.waitFor(`${shownNoteCount} === ${noteCount}`, wait);
  await app.waitFor(`localStorage.getItem('velora:v1') === null`, wait);
  await quit(app);
  app = null;

  // A journal line, then cut in its middle.
  app = await startUnlocked(own.profile, { password, noteCount, open: false, wait });
  const written = await pinAndKill(2);
  fs.truncateSync(journal, written.length - Math.floor((written.length - written.lastIndexOf(0x0a, -2)) / 2));

  app = await startUnlocked(own.profile, { password, noteCount, open: false, wait });
  await pinAndKill(3);
  // Had a whole write come first, the backup file would hold the pin and the journal would be tested by nothing.
  assert.equal(backupNotes(own.profile).find((n) => n.id === noteId(3)).pinned, false, 'the kill came before a whole write');

  app = await startUnlocked(own.profile, { password, noteCount, open: false, wait });
  const kept = await app.execute(`return ${pinnedShown(3)}`);
  await quit(app);
  app = null;
  assert.ok(kept, 'the pin made after the start is there at the next one');
});
