// What the fault tests of the store's two copies share: a start that unlocks and opens the typed note, words typed
// into it, and what the data folder's files hold, read by the test itself (never through the app).
import fs from 'node:fs';
import path from 'node:path';

import { killTree } from '../killTree.mjs';
import { pressKeys, setMasterPassword, typeText, unlockWith } from '../harness.mjs';
import { startOnProfile } from '../relaunch.mjs';
import { noteId, saveStatusText, shownNoteCount, statusIs } from '../store/noteStore.mjs';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const journalName = 'data-journal.jsonl';

// A file of the data folder as bytes, or null when it cannot be read as a file.
export function folderBytes(profile, name) {
  try {
    return fs.readFileSync(path.join(profile.appDataDir, name));
  } catch {
    return null;
  }
}

// Whether the backup file or the journal file holds the word now.
export function folderHolds(profile, word) {
  return ['data-backup.json', journalName].some((name) => folderBytes(profile, name)?.includes(word) ?? false);
}

// The backup file's notes, or null when it holds no store.
export function backupNotes(profile) {
  try {
    return JSON.parse(folderBytes(profile, 'data-backup.json')?.toString('utf8') ?? '').notes ?? null;
  } catch {
    return null;
  }
}

// Whether WebKit's local-storage files hold the text (its values are UTF-16; the network process writes them a
// moment after the page's setItem).
export function localStorageFilesHold(profile, text) {
  const folder = path.join(profile.appDataDir, 'webdata', 'localstorage');
  const needle = Buffer.from(text, 'utf16le');
  try {
    return fs.readdirSync(folder).some((name) => fs.readFileSync(path.join(folder, name)).includes(needle));
  } catch {
    return false;
  }
}

export const editorText = `(document.querySelector('.tiptap')?.textContent ?? '')`;
export const editorHas = (word) => `${editorText}.includes(${JSON.stringify(word)})`;
export const statusNow = (app) => app.execute(`return ${saveStatusText}`);

// Opens note `i` from the list and puts the cursor at the end of its text.
export async function openNote(app, i, wait) {
  const row = `.note-item[data-note-id="${noteId(i)}"]`;
  await app.click(row, wait);
  await app.waitFor(`document.querySelector('${row}.active') !== null && ${editorText}.length > 20`, wait);
  await app.click('.tiptap', wait);
  pressKeys(app.nativeWindows()[0], 'ctrl+End');
}

// Starts on the profile, sets the password on the first start, unlocks and waits for `noteCount` notes; with
// `open`, the cursor ends at the end of note 0.
export async function startUnlocked(profile, { password, noteCount, first = false, open = true, wait, startOptions = {} }) {
  const app = await startOnProfile(profile, { timeoutMs: 60000, ...startOptions });
  if (first) await setMasterPassword(app, password, wait);
  await unlockWith(app, password, wait);
  await app.waitFor(`${shownNoteCount} === ${noteCount}`, wait);
  if (open) await openNote(app, 0, wait);
  return app;
}

// Types ` word` into the focused editor and waits until the editor shows it: its last key has reached the page.
export async function typeWord(app, word, wait) {
  typeText(app.nativeWindows()[0], ` ${word}`);
  await app.waitFor(editorHas(word), wait);
}

// Waits until the status says the word is saved or says it cannot be; gives what it said last.
export async function settledStatus(app, { timeoutMs = 30000 } = {}) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const said = await statusNow(app);
    if (statusIs(said, 'saved') || statusIs(said, 'cannotSave') || statusIs(said, 'notSaved') || Date.now() > end) return said;
    await sleep(100);
  }
}

// Ctrl+Q, which must end the app with status 0 within 30 s: a quit held by a question or a write that never ends
// fails the test instead of holding the suite.
export async function quit(app) {
  pressKeys(app.nativeWindows()[0], 'ctrl+q');
  let timer;
  const late = new Promise((resolve) => {
    timer = setTimeout(() => resolve(null), 30000);
  });
  const ended = await Promise.race([app.exited, late]);
  clearTimeout(timer);
  if (ended === null) {
    const state = await app.pageState();
    await app.stop();
    throw new Error(`Ctrl+Q did not end the app within 30 s; ${state}`);
  }
  await app.stop();
  if (ended.code !== 0 || ended.signal !== null) throw new Error(`the app ended with ${JSON.stringify(ended)} after Ctrl+Q`);
}

// Kills every process started on the profile, the app with everything it runs and its WebDriver (each start runs
// in a folder of the profile), once `ms` have passed: a shell blocked on a read (a FIFO, say) answers no WebDriver
// call, not even the one that opens the session, and the test must fail instead of holding the suite. Gives the
// function that calls it off.
export function killProfileAppsAfter(profile, ms) {
  const timer = setTimeout(() => {
    for (const name of fs.readdirSync('/proc')) {
      if (!/^\d+$/.test(name)) continue;
      try {
        if (fs.readlinkSync(`/proc/${name}/cwd`).startsWith(`${profile.dir}/`)) killTree(Number(name));
      } catch {
        // ended meanwhile, or not ours to read
      }
    }
  }, ms);
  timer.unref();
  return () => clearTimeout(timer);
}
