// WebKit's local storage put back from a copy taken while the app was stopped, before words were typed: the
// stand-in, every time the same, for a write WebKit answered but never put on its disk. The data folder holds every
// later word; the next start must show them all and leave them in the folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { profileForFile } from '../relaunch.mjs';
import { manyNotes, noteId, storeText, writeBackup } from '../store/noteStore.mjs';
import {
  backupNotes, editorText, folderHolds, localStorageFilesHold, quit, startUnlocked, typeWord,
} from './folderStore.mjs';

const password = 'eski-yerel-parola';
const noteCount = 30;
const wait = { timeoutMs: 60000, intervalMs: 100 };
const words = ['sonraki1kelime', 'sonraki2kelime', 'sonraki3kelime'];

let app = null;
const own = profileForFile(() => app);

test('local storage put back from an earlier copy: every later word comes back from the data folder', async () => {
  writeBackup(own.profile, storeText(manyNotes(noteCount, 600)));
  const storage = path.join(own.profile.appDataDir, 'webdata', 'localstorage');
  const earlier = path.join(own.profile.dir, 'localstorage-earlier');

  // The first start writes what it read from the folder into local storage too.
  app = await startUnlocked(own.profile, { password, noteCount, first: true, open: false, wait });
  await app.waitFor(`localStorage.getItem('velora:v1') !== null`, wait);
  await quit(app);
  app = null;
  assert.ok(localStorageFilesHold(own.profile, noteId(noteCount - 1)), 'local storage holds the records on its disk');
  fs.cpSync(storage, earlier, { recursive: true });

  app = await startUnlocked(own.profile, { password, noteCount, wait });
  for (const word of words) await typeWord(app, word, wait);
  await quit(app);
  app = null;
  assert.deepEqual(words.filter((word) => !folderHolds(own.profile, word)), [], 'the data folder holds every word');

  fs.rmSync(storage, { recursive: true, force: true });
  fs.cpSync(earlier, storage, { recursive: true });

  app = await startUnlocked(own.profile, { password, noteCount, wait });
  const shown = await app.execute(`return ${editorText}`);
  await quit(app);
  app = null;
  const body = backupNotes(own.profile)?.find((n) => n.id === noteId(0))?.body ?? '';
  assert.deepEqual(
    { shown: words.filter((word) => !shown.includes(word)), backupFile: words.filter((word) => !body.includes(word)) },
    { shown: [], backupFile: [] },
    'words missing after the start from the earlier local storage',
  );
});
