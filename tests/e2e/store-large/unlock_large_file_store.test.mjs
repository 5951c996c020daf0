// 12,000 notes kept in the backup file alone (about 20 MB; local storage holds nothing of them), unlocked as soon
// as the lock screen takes a password, and a new note typed into at once: the window must never show the first-run
// content meanwhile (it would be replaced by the records once they are read, and what was typed with it), and the
// new note with its text must be there after a restart.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { pressKeys, setMasterPassword, typeText, unlockWith } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile, unlockAtOnce } from '../relaunch.mjs';
import { backupPath, manyNotes, shownNoteCount, storeText, writeBackup } from '../store/noteStore.mjs';

const password = 'buyuk-dosya-parola';
const noteCount = 12_000;
const word = 'sabahgirilen';
// A store this large is read for many seconds on a loaded machine.
const slow = { timeoutMs: 180000, intervalMs: 250 };

let app = null;
const own = profileForFile(() => app);

// Notes of the first-run content (its title, and the first words of its body) anywhere in the window, inputs too,
// noted by the page itself from the moment the watch is installed, so that a moment between two looks of the
// test cannot hide it.
const watchFirstRunContent = `
  if (!window.__firstRunSeen) {
    window.__firstRunSeen = [];
    let queued = false;
    const look = () => {
      queued = false;
      const text = document.getElementById('root')?.textContent ?? '';
      const inputs = [...document.querySelectorAll('input, textarea')].map((e) => e.value).join(' ');
      for (const sign of ['Hoş geldin', 'hoş geldin. Ajans']) {
        if ((text.includes(sign) || inputs.includes(sign)) && !window.__firstRunSeen.includes(sign)) window.__firstRunSeen.push(sign);
      }
    };
    new MutationObserver(() => {
      if (!queued) { queued = true; setTimeout(look, 0); }
    }).observe(document.documentElement, { subtree: true, childList: true, characterData: true, attributes: true });
    look();
  }
  return true;`;

const firstRunSeen = () => app.execute('return window.__firstRunSeen');
const focusedText = `(() => {
  const focused = document.activeElement;
  if (!focused) return '';
  return focused.isContentEditable ? focused.textContent : (focused.value ?? '');
})()`;

// Starts on the profile and unlocks as soon as the lock screen takes the password.
async function startUnlocked() {
  app = await startOnProfile(own.profile, { timeoutMs: 60000 });
  await app.execute(watchFirstRunContent);
  await unlockAtOnce(app, password, slow);
}

test('a 20 MB store in the backup file alone, unlocked at once and typed into a new note, keeps the text and never shows the first-run content', async () => {
  const notes = manyNotes(noteCount, 1500);
  const text = storeText(notes);
  assert.ok(text.length > 18_000_000, `the store is ${text.length} characters`);
  writeBackup(own.profile, text);

  // The master password is set at the first start, which then has every record.
  app = await startOnProfile(own.profile, { timeoutMs: 60000 });
  await setMasterPassword(app, password, slow);
  await unlockWith(app, password, slow);
  await app.waitFor(`${shownNoteCount} === ${noteCount}`, slow);
  await quitWithCtrlQ(app);
  app = null;

  await startUnlocked();
  // A new note at once. While the records are still being read the window may not take it yet: the key is pressed
  // again only as long as no new note has opened.
  const window = app.nativeWindows()[0];
  pressKeys(window, 'ctrl+n');
  const end = Date.now() + slow.timeoutMs;
  let lastPress = Date.now();
  for (;;) {
    const active = await app.execute(`return document.querySelector('.note-item.active')?.dataset.noteId ?? null`);
    if (active !== null && !/^e2e-\d+$/.test(active)) break;
    if (Date.now() > end) throw new Error(`no new note opened after Ctrl+N\n${await app.pageState()}`);
    if (Date.now() - lastPress > 3000) {
      pressKeys(window, 'ctrl+n');
      lastPress = Date.now();
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  typeText(window, word);
  const faults = [];
  const shownTyped = await app.waitFor(`${focusedText}.includes(${JSON.stringify(word)})`, { timeoutMs: 30000 }).then(() => true, () => false);
  if (!shownTyped) faults.push('the word typed into the new note does not show there');
  // The records are open before the quit, the new note among them.
  await app.waitFor(`${shownNoteCount} !== null && ${shownNoteCount} >= ${noteCount}`, slow);
  const countTyped = await app.execute(`return ${shownNoteCount}`);
  if (countTyped !== noteCount + 1) faults.push(`once the records are read the window counts ${countTyped} notes`);
  const seenTyped = await firstRunSeen();
  if (seenTyped.length) faults.push(`the start typed into showed the first-run content (${seenTyped})`);
  await quitWithCtrlQ(app);
  app = null;

  await startUnlocked();
  await app.waitFor(`${shownNoteCount} !== null && ${shownNoteCount} >= ${noteCount}`, slow);
  const countAfter = await app.execute(`return ${shownNoteCount}`);
  if (countAfter !== noteCount + 1) faults.push(`the next start counts ${countAfter} notes`);
  const seenAfter = await firstRunSeen();
  if (seenAfter.length) faults.push(`the next start showed the first-run content (${seenAfter})`);
  await quitWithCtrlQ(app);
  app = null;

  // The word is in what the data folder keeps (the backup file, or the journal of changes beside it).
  const kept = ['data-backup.json', 'data-journal.jsonl']
    .map((name) => path.join(own.profile.appDataDir, name))
    .filter((file) => fs.existsSync(file))
    .some((file) => fs.readFileSync(file, 'utf8').includes(word));
  if (!kept) faults.push(`the typed word is not in the data folder (${fs.readdirSync(own.profile.appDataDir)})`);
  if (fs.statSync(backupPath(own.profile)).size < 18_000_000) faults.push('the backup file no longer holds the store');
  assert.deepEqual(faults, []);
});
