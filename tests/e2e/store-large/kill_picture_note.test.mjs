// A note of 90 K characters (a picture kept in its body as a data URL; long enough to be saved by its changes, short
// enough for the editor to open it in one piece) typed into at its start and its end and killed with everything it
// runs (kill -9) 300 ms after the last key, before the pause's whole write: every word must be there at the next
// start, and what the keys added to the journal file must follow the words, not the body.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { killTree } from '../killTree.mjs';
import { pressKeys, setMasterPassword, typeText, unlockWith } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';
import { backupPath, manyNotes, noteId, note, shownNoteCount, storeText, writeBackup } from '../store/noteStore.mjs';
import { pictureBody } from '../store/pictureBody.mjs';

const password = 'resimli-not-parola';
const rounds = 3;
const wait = { timeoutMs: 90000, intervalMs: 200 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let app = null;
const own = profileForFile(() => app);
const editorText = () => app.execute(`return document.querySelector('.tiptap')?.textContent ?? ''`);
const journalSize = () => {
  const file = path.join(own.profile.appDataDir, 'data-journal.jsonl');
  return fs.existsSync(file) ? fs.statSync(file).size : 0;
};

async function startUnlocked(first) {
  app = await startOnProfile(own.profile, { timeoutMs: 60000 });
  if (first) await setMasterPassword(app, password, wait);
  await unlockWith(app, password, wait);
  await app.waitFor(`${shownNoteCount} === 3`, wait);
  const row = `.note-item[data-note-id="${noteId(0)}"]`;
  await app.click(row);
  await app.waitFor(`document.querySelector('${row}.active') !== null && (document.querySelector('.tiptap')?.textContent.length ?? 0) > 100`, wait);
  await app.click('.tiptap');
}

// Types a word and waits until the editor shows it whole.
async function typeWord(word) {
  typeText(app.nativeWindows()[0], word);
  await app.waitFor(`(document.querySelector('.tiptap')?.textContent ?? '').includes(${JSON.stringify(word)})`, wait);
}

test('words typed at both ends of a picture note survive kill -9, and the journal grows by the words', async () => {
  const body = pictureBody(90_000);
  writeBackup(own.profile, storeText([note(0, body), ...manyNotes(3, 100).slice(1)]));

  const typed = [];
  const report = [];
  for (let round = 0; round < rounds; round++) {
    await startUnlocked(round === 0);
    const shown = await editorText();
    report.push({ round, missing: typed.filter((word) => !shown.includes(word)), grew: null });
    // The start's own writes are done before the keys are counted.
    await sleep(4000);
    const before = journalSize();
    pressKeys(app.nativeWindows()[0], 'ctrl+Home');
    const first = `bas${round}q`;
    await typeWord(first);
    pressKeys(app.nativeWindows()[0], 'ctrl+End');
    const last = ` son${round}q`;
    await typeWord(last);
    typed.push(first, last.trim());
    await sleep(300);
    report[round].grew = journalSize() - before;
    killTree(app.pid);
    await app.stop();
    app = null;
  }

  await startUnlocked(false);
  const shown = await editorText();
  report.push({ round: rounds, missing: typed.filter((word) => !shown.includes(word)), grew: null });
  await quitWithCtrlQ(app);
  app = null;

  assert.deepEqual(report.filter((r) => r.missing.length > 0), [], 'every word is there at each next start');
  // The whole text written at the quit still holds the four pictures.
  const kept = fs.readFileSync(backupPath(own.profile), 'utf8');
  assert.equal(kept.split('data:image/png;base64,').length - 1, 4, 'the pictures stay in the note');
  assert.ok(kept.length > 90_000, `the backup text is ${kept.length} characters`);
  // About a dozen keys a round, each a line of some hundred bytes: far below one copy of the body.
  const large = report.filter((r) => r.grew !== null && r.grew > 20_000);
  assert.deepEqual(large, [], 'the journal file grows by the keys, not by the body');
});
