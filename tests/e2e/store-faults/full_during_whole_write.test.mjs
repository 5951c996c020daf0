// The data folder (a tmpfs of its own, WebKit's storage in it too) fills while the backup file is written whole:
// the journal file still has room for the changes that follow, WebKit's storage has none to put them on its disk.
// Words typed then, the app killed, the space freed, started again: no word the status called saved may be lost.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';

import { killTree } from '../killTree.mjs';
import { makeProfile, waitUntil } from '../harness.mjs';
import { quitWithCtrlQ } from '../relaunch.mjs';
import { fillUp, freeUp, mountTmpfs, unmount } from '../tmpfsFolder.mjs';
import { manyNotes, noteId, statusIs, storeText, writeBackup } from '../store/noteStore.mjs';
import {
  editorText, folderBytes, folderHolds, localStorageFilesHold, sleep, startUnlocked, statusNow, typeWord,
} from './folderStore.mjs';

const password = 'yazarken-dolu-parola';
// About 90 K characters: written whole in two parts.
const noteCount = 50;
const wait = { timeoutMs: 60000, intervalMs: 100 };
const words = ['dolu1yazim', 'dolu2yazim', 'dolu3yazim', 'dolu4yazim'];

test('the folder fills during a whole write: after the space is freed no word called saved is lost', async () => {
  const profile = await makeProfile();
  const dir = profile.appDataDir;
  let app = null;
  let partSeen = 0;
  let watcher = null;
  try {
    mountTmpfs(dir, '2m');
    writeBackup(profile, storeText(manyNotes(noteCount, 1800)));
    app = await startUnlocked(profile, { password, noteCount, first: true, wait });
    // WebKit's own disk holds the records before the folder fills.
    await waitUntil(() => localStorageFilesHold(profile, noteId(noteCount - 1)), { timeoutMs: 30000 });
    // Any file of a whole write (the part file, the shell's temporary file for it) tells that one began.
    watcher = fs.watch(dir, (event, name) => {
      if (name?.includes('data-backup')) partSeen++;
    });

    // Room for the journal's lines but not for a second backup text beside the first.
    fillUp(dir, Math.floor(folderBytes(profile, 'data-backup.json').length / 2));
    const calledSaved = [];
    const untrue = [];
    for (const word of words) {
      const partsBefore = partSeen;
      await typeWord(app, word, wait);
      const end = Date.now() + 30000;
      let said;
      for (;;) {
        said = await statusNow(app);
        if (statusIs(said, 'cannotSave') || statusIs(said, 'notSaved')) break;
        if (statusIs(said, 'saved') && folderHolds(profile, word)) break;
        if (Date.now() > end) break;
        await sleep(100);
      }
      if (statusIs(said, 'saved')) {
        if (folderHolds(profile, word)) calledSaved.push(word);
        else untrue.push(`"${word}" is called saved but is not in the folder`);
      }
      // The pause after the word starts a whole write, which the full folder stops part-way.
      await waitUntil(() => partSeen > partsBefore, { timeoutMs: 30000 });
    }
    killTree(app.pid);
    await app.stop();
    app = null;
    freeUp(dir);

    app = await startUnlocked(profile, { password, noteCount, wait });
    const shown = await app.execute(`return ${editorText}`);
    await quitWithCtrlQ(app);
    app = null;
    assert.deepEqual(
      { untrue, lost: calledSaved.filter((word) => !shown.includes(word)) },
      { untrue: [], lost: [] },
      `words called saved: ${calledSaved}`,
    );
  } finally {
    watcher?.close();
    await app?.stop();
    unmount(dir);
    await profile.remove();
  }
});
