// A store of a few thousand notes (kept in the data folder alone) typed into for 150 s at a user's pace, never
// pausing 2 s: the journal file of changes must stay within its bound, a quarter of the backup file's size, and not
// grow with every key until the typing stops.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { profileForFile } from '../../relaunch.mjs';
import { manyNotes, storeText, writeBackup } from '../../store/noteStore.mjs';
import { folderBytes, journalName, quit, sleep, startUnlocked } from '../folderStore.mjs';

const password = 'sinirli-gunluk-parola';
const noteCount = 3000;
const typingMs = 150_000;
const wait = { timeoutMs: 120000, intervalMs: 250 };

let app = null;
const own = profileForFile(() => app);
const sizeOf = (name) => {
  try {
    return fs.statSync(path.join(own.profile.appDataDir, name)).size;
  } catch {
    return 0;
  }
};

test('150 s of typing without a 2 s pause keeps the journal file within a quarter of the backup file', async () => {
  writeBackup(own.profile, storeText(manyNotes(noteCount, 1500)));
  app = await startUnlocked(own.profile, { password, noteCount, first: true, wait });
  const window = app.nativeWindows()[0];

  // A word of six letters at 150 ms a key, then 300–1200 ms of thought: about 4 keys a second.
  let biggest = { journal: 0, backup: sizeOf('data-backup.json'), at: 0 };
  const started = Date.now();
  let words = 0;
  while (Date.now() - started < typingMs) {
    execFileSync('xdotool', ['windowfocus', '--sync', window.id]);
    execFileSync('xdotool', ['type', '--delay', '150', ` yz${words++}ab`]);
    await sleep(300 + Math.floor(Math.random() * 900));
    const journal = sizeOf(journalName);
    if (journal > biggest.journal) biggest = { journal, backup: sizeOf('data-backup.json'), at: Date.now() - started };
  }
  await quit(app);
  app = null;
  assert.ok(folderBytes(own.profile, 'data-backup.json').includes(`yz${words - 1}ab`), 'the last word is in the backup file');
  // Lines go on landing while the whole write that starts the journal afresh is under way: a few seconds of keys
  // on a loaded machine, each line about 2 KB.
  const bound = biggest.backup / 4 + 256 * 1024;
  assert.ok(
    biggest.journal <= bound,
    `the journal file reached ${biggest.journal} bytes ${Math.round(biggest.at / 1000)} s into the typing; the backup file then held ${biggest.backup}`,
  );
});
