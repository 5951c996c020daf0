// The assistant's inbox on a start that cannot read the backup file, with the records kept in that file alone
// (local storage full) and sharing on: the three items waiting in `gelen` must not be laid on the content shown
// meanwhile and deleted with it. After the next start that reads the file, each of them is in the records or
// still waiting.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { pressKeys, setMasterPassword, unlockWith, waitUntil } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile, unlockAtOnce } from '../relaunch.mjs';
import { fillLocalStorage } from '../storedText.mjs';
import { backupPath, manyNotes, shownNoteCount, storeText, writeBackup } from '../store/noteStore.mjs';

const password = 'gelen-okunamaz-parola';
const wait = { timeoutMs: 60000 };
// The inbox is looked at every 5 s: a start is watched for three looks.
const watchMs = 16000;

let app = null;
const own = profileForFile(() => app);
const file = (name) => path.join(own.profile.appDataDir, name);
const items = [
  { name: 'claude-1-1.md', title: 'Gelen birinci' },
  { name: 'claude-2-1.md', title: 'Gelen ikinci' },
  { name: 'claude-3-1.md', title: 'Gelen üçüncü' },
];
const waiting = () => items.filter((item) => fs.existsSync(file(`gelen/${item.name}`))).map((item) => item.title);

// Drops an item the way the tool server does (a temporary name, then a rename), dated back past the settling time.
function dropItem({ name, title }) {
  const temporary = file(`gelen/${name}.tmp`);
  fs.writeFileSync(temporary, `\n# ${title}\n\nasistandan gelen not\n`);
  const past = new Date(Date.now() - 10000);
  fs.utimesSync(temporary, past, past);
  fs.renameSync(temporary, file(`gelen/${name}`));
}

const titlesShown = () =>
  app.execute(`return [...document.querySelectorAll('.note-item .ni-title')].map((e) => e.textContent)`);

test('items waiting in the inbox survive a start that cannot read the backup file', async () => {
  writeBackup(own.profile, storeText(manyNotes(3, 200)));

  // First start: the records come from the file; sharing goes on; local storage is filled so that the records
  // live in the file alone from the next change on.
  app = await startOnProfile(own.profile);
  await setMasterPassword(app, password, wait);
  await unlockWith(app, password, wait);
  await app.waitFor(`${shownNoteCount} === 3`, wait);
  await app.execute(`
    const settings = JSON.parse(localStorage.getItem('velora:settings') || '{}');
    localStorage.setItem('velora:settings', JSON.stringify({ ...settings, claudeLink: true }));
    window.dispatchEvent(new Event('velora:settings'));`);
  await waitUntil(() => fs.existsSync(file('gelen')), { timeoutMs: 30000 });
  await fillLocalStorage(app);
  pressKeys(app.nativeWindows()[0], 'ctrl+n');
  await app.waitFor(`${shownNoteCount} === 4`, wait);
  await app.waitFor(`localStorage.getItem('velora:v1') === null`, wait);
  await waitUntil(() => {
    try {
      return JSON.parse(fs.readFileSync(backupPath(own.profile), 'utf8')).notes.length === 4;
    } catch {
      return false;
    }
  }, { timeoutMs: 30000 });
  await quitWithCtrlQ(app);
  app = null;
  const kept = fs.readFileSync(backupPath(own.profile));

  // Second start: a folder in the backup file's place (a read fails whatever the user may read), three items in.
  fs.renameSync(backupPath(own.profile), `${backupPath(own.profile)}.aside`);
  fs.mkdirSync(backupPath(own.profile));
  items.forEach(dropItem);
  app = await startOnProfile(own.profile);
  await unlockAtOnce(app, password, wait);
  const shownMeanwhile = new Set();
  const end = Date.now() + watchMs;
  while (Date.now() < end) {
    for (const title of await titlesShown()) shownMeanwhile.add(title);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  const waitingAfterBadStart = waiting();
  const failed = fs.existsSync(file('gelen/hatali')) ? fs.readdirSync(file('gelen/hatali')) : [];
  await quitWithCtrlQ(app);
  app = null;
  fs.rmdirSync(backupPath(own.profile));
  fs.renameSync(`${backupPath(own.profile)}.aside`, backupPath(own.profile));
  assert.ok(fs.readFileSync(backupPath(own.profile)).equals(kept), 'the start that could not read the file left it as it was');

  // Third start, the file readable again: every item is taken into the records.
  app = await startOnProfile(own.profile);
  await unlockWith(app, password, wait);
  await app.waitFor(`${shownNoteCount} !== null && ${shownNoteCount} >= 4`, wait);
  const missing = () => titlesShown().then((shown) => items.map((i) => i.title).filter((t) => !shown.includes(t)));
  const imported = await waitUntil(async () => (await missing()).length === 0, { timeoutMs: 30000 }).then(() => true, () => false);
  const lost = (await missing()).filter((title) => !waiting().includes(title));
  await quitWithCtrlQ(app);
  app = null;

  const faults = [];
  const shownTitles = items.map((i) => i.title).filter((t) => shownMeanwhile.has(t));
  if (shownTitles.length) faults.push(`the start that could not read the records showed ${shownTitles}`);
  const gone = items.map((i) => i.title).filter((t) => !waitingAfterBadStart.includes(t));
  if (gone.length) faults.push(`that start took ${gone} out of gelen`);
  if (failed.length) faults.push(`that start moved ${failed} to gelen/hatali`);
  if (lost.length) faults.push(`after the next good start ${lost} are neither in the records nor in gelen`);
  else if (!imported) faults.push('the good start did not take every item into the records');
  assert.deepEqual(faults, []);
});
