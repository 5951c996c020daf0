// A store past local storage's 5 MiB (2,400 notes of Turkish text, about 4 M characters), so kept in the backup
// file alone, typed into and killed with everything it runs (kill -9) at a random moment from 300 ms after the last
// key on: every word must be there at the next start. And the starts of that store, which write nothing new, must
// never say that a save failed.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { killTree } from '../killTree.mjs';
import { pressKeys, setMasterPassword, typeText, unlockWith } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';
import { manyNotes, noteId, shownNoteCount, statusTexts, storeText, watchSaveStatus, writeBackup } from '../store/noteStore.mjs';

const password = 'oldur-dosya-parola';
const noteCount = 2400;
const rounds = 20;
const wait = { timeoutMs: 90000, intervalMs: 200 };
// The store said it failed for 4–10 s after a start: the last start is watched that long.
const watchLastStartMs = 12000;

let app = null;
const own = profileForFile(() => app);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const editorText = () => app.execute(`return document.querySelector('.tiptap')?.textContent ?? ''`);

// Starts, unlocks, and puts the cursor at the end of the typed note once the records are there. Every save status
// of the start is noted from the moment the front end runs.
async function startUnlocked(first) {
  app = await startOnProfile(own.profile, { timeoutMs: 60000 });
  await app.execute(watchSaveStatus);
  if (first) await setMasterPassword(app, password, wait);
  await unlockWith(app, password, wait);
  await app.waitFor(`${shownNoteCount} === ${noteCount}`, wait);
  const row = `.note-item[data-note-id="${noteId(0)}"]`;
  await app.click(row);
  await app.waitFor(`document.querySelector('${row}.active') !== null && (document.querySelector('.tiptap')?.textContent.length ?? 0) > 100`, wait);
  await app.click('.tiptap');
  pressKeys(app.nativeWindows()[0], 'ctrl+End');
}

const failedStatuses = async () => (await app.execute('return window.__saveTexts')).filter((t) => statusTexts.notSaved.includes(t));

test('a store kept in the file alone keeps every word through kill -9, and its starts never say a save failed', async () => {
  const text = storeText(manyNotes(noteCount, 1600));
  assert.ok(text.length * 2 > 5 * 1024 * 1024, `the store is ${text.length} characters`);
  writeBackup(own.profile, text);

  const typed = [];
  const report = [];
  for (let round = 0; round < rounds; round++) {
    await startUnlocked(round === 0);
    const shown = await editorText();
    const missing = typed.filter((word) => !shown.includes(word));
    report.push({ round, missing, failed: await failedStatuses() });

    const word = `olum${round}x`;
    typeText(app.nativeWindows()[0], ` ${word}`);
    // Its last key has reached the page once the editor shows the whole word.
    await app.waitFor(`(document.querySelector('.tiptap')?.textContent ?? '').includes(${JSON.stringify(word)})`, wait);
    typed.push(word);
    await sleep(300 + Math.floor(Math.random() * 1200));
    const failed = await failedStatuses();
    killTree(app.pid);
    await app.stop();
    app = null;
    report[report.length - 1].failed = failed;
  }

  await startUnlocked(false);
  const shown = await editorText();
  const end = Date.now() + watchLastStartMs;
  while (Date.now() < end) await sleep(250);
  report.push({ round: rounds, missing: typed.filter((word) => !shown.includes(word)), failed: await failedStatuses() });
  await quitWithCtrlQ(app);
  app = null;

  const lost = report.filter((r) => r.missing.length > 0);
  assert.deepEqual(lost, [], `every word is there at each next start (${lost.length} of ${rounds} starts missed some)`);
  const saidFailed = report.filter((r) => r.failed.length > 0).map((r) => r.round);
  assert.deepEqual(saidFailed, [], 'no start of the store says a save failed');
});
