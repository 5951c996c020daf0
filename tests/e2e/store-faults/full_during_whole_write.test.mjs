// The data folder (a tmpfs of its own, WebKit's storage in it too) fills the moment a whole write of the backup file
// begins: the write gives up part-way and frees its part file, which the journal file's next lines may take while
// WebKit keeps what it took in memory only. Words typed then, the app killed, the space freed, started again: no
// word the status called saved may be lost.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';

import { killTree } from '../killTree.mjs';
import { makeProfile, waitUntil } from '../harness.mjs';
import { fillUp, freeUp, mountTmpfs, unmount } from '../tmpfsFolder.mjs';
import { manyNotes, noteId, statusIs, storeText, writeBackup } from '../store/noteStore.mjs';
import {
  editorText, folderHolds, localStorageFilesHold, quit, sleep, startUnlocked, statusNow, typeWord,
} from './folderStore.mjs';

const password = 'yazarken-dolu-parola';
// About 450 K characters: written whole in seven parts, one after another.
const noteCount = 250;
const wait = { timeoutMs: 60000, intervalMs: 100 };
const words = ['dolu1yazim', 'dolu2yazim', 'dolu3yazim', 'dolu4yazim'];

test('the folder fills during a whole write: after the space is freed no word called saved is lost', async () => {
  const profile = await makeProfile();
  const dir = profile.appDataDir;
  let app = null;
  let partSeen = 0;
  let watcher = null;
  try {
    mountTmpfs(dir, '4m');
    writeBackup(profile, storeText(manyNotes(noteCount, 1800)));
    app = await startUnlocked(profile, { password, noteCount, first: true, wait });
    // WebKit's own disk holds the records before the folder fills.
    await waitUntil(() => localStorageFilesHold(profile, noteId(noteCount - 1)), { timeoutMs: 30000 });
    // The first file of a whole write (the part file, the shell's temporary file for it) tells that one began:
    // the folder is filled at once, while the parts are still being written.
    watcher = fs.watch(dir, (event, name) => {
      if (!name?.includes('data-backup')) return;
      if (partSeen++ === 0) fillUp(dir, 0);
    });
    const calledSaved = [];
    const untrue = [];
    for (const [i, word] of words.entries()) {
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
      // The pause after the first word starts the whole write that the folder fills during.
      if (i === 0) await waitUntil(() => partSeen > partsBefore, { timeoutMs: 30000 });
    }
    killTree(app.pid);
    await app.stop();
    app = null;
    freeUp(dir);

    app = await startUnlocked(profile, { password, noteCount, wait });
    const shown = await app.execute(`return ${editorText}`);
    await quit(app);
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
