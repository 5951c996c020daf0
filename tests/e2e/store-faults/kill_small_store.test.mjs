// A small store, held by both local storage and the data folder, typed into and killed with everything it runs
// (kill -9) 50–150 ms after the last key: the journal file may hold a word that WebKit has not yet put on its disk.
// Every word the data folder held at the kill (read right after it) must be there at the next start.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { killTree } from '../killTree.mjs';
import { profileForFile } from '../relaunch.mjs';
import { manyNotes, storeText, writeBackup } from '../store/noteStore.mjs';
import { editorText, folderHolds, quit, sleep, startUnlocked, typeWord } from './folderStore.mjs';

const password = 'kucuk-oldur-parola';
const noteCount = 30;
const rounds = 12;
const wait = { timeoutMs: 60000, intervalMs: 100 };

let app = null;
const own = profileForFile(() => app);

test('kill -9 50–150 ms after the last key: every word the data folder held comes back at the next start', async () => {
  writeBackup(own.profile, storeText(manyNotes(noteCount, 600)));
  const held = [];
  const report = [];
  for (let round = 0; round <= rounds; round++) {
    app = await startUnlocked(own.profile, { password, noteCount, first: round === 0, wait });
    const shown = await app.execute(`return ${editorText}`);
    const missing = held.filter((word) => !shown.includes(word));
    if (missing.length) report.push(`start ${round} lost ${missing}`);
    if (round === rounds) break;

    const word = `kucuk${round}olum`;
    await typeWord(app, word, wait);
    await sleep(50 + Math.floor(Math.random() * 100));
    killTree(app.pid);
    await app.stop();
    app = null;
    if (folderHolds(own.profile, word)) held.push(word);
  }
  await quit(app);
  app = null;
  // A run where no kill came after the journal took the word would test nothing.
  assert.ok(held.length > 0, 'no word was in the data folder at its kill');
  assert.deepEqual(report, [], `${held.length} of ${rounds} words were in the data folder at their kill`);
});
