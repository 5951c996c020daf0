// The record store in the real shell with WebKit's local storage filled to its 5 MiB quota: the records then live
// only in the data folder. A start that cannot read that file must not replace them with the first-run content,
// and the next start must bring every record back.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { pressKeys, setMasterPassword, unlockWith, waitUntil } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';
import { fillLocalStorage } from '../storedText.mjs';

const password = 'dolu-depo-parola';

let app;
const own = profileForFile(() => app);
const backupFile = () => path.join(own.profile.appDataDir, 'data-backup.json');

const mainWindow = () => app.nativeWindows()[0];
const bodyHas = (text) => app.waitFor(`document.body.innerText.includes(${JSON.stringify(text)})`, { timeoutMs: 30000 });
const storedRecords = () => app.execute(`return localStorage.getItem('velora:v1')`);
const noteIds = (text) => JSON.parse(text).notes.map((n) => n.id);

async function start() {
  app = await startOnProfile(own.profile);
}

async function quitWithKeyboard() {
  await quitWithCtrlQ(app);
  app = null;
}

// Adds notes with the keyboard until the status bar counts `count`.
async function addNotesUntil(count) {
  const shown = () => app.execute(`return Number(/(\\d+) notes?/.exec(document.querySelector('.statusbar').innerText)[1])`);
  while ((await shown()) < count) {
    const before = await shown();
    pressKeys(mainWindow(), 'ctrl+n');
    await app.waitFor(`/${before + 1} notes?/.test(document.querySelector('.statusbar').innerText)`);
  }
}

const fillStorage = () => fillLocalStorage(app);


describe('a full local storage over three starts', () => {
  let saved;

  test('with the quota filled, changes go to the backup file alone', async () => {
    await start();
    await bodyHas('Set your master password');
    await setMasterPassword(app, password);
    await bodyHas('Enter your password to continue');
    await unlockWith(app, password);
    await addNotesUntil(4);

    const filler = await fillStorage();
    assert.ok(filler > 4_000_000, `filled ${filler} characters`);
    await addNotesUntil(6);
    await bodyHas('Saved in the data folder');
    // The stale local copy is gone; the file holds every note.
    assert.equal(await storedRecords(), null);
    await waitUntil(() => fs.existsSync(backupFile()) && noteIds(fs.readFileSync(backupFile(), 'utf8')).length === 6);
    saved = fs.readFileSync(backupFile(), 'utf8');
    await app.screenshot('store-full-backup-only.png');
    await quitWithKeyboard();
  });

  test('a start that cannot read the backup file saves nothing and says so', async () => {
    // A folder in the file's place: the read fails whatever the test user may read.
    fs.renameSync(backupFile(), `${backupFile()}.aside`);
    fs.mkdirSync(backupFile());
    await start();
    await unlockWith(app, password);
    await bodyHas('Backup file could not be read · not saving');
    // Not a first run: no welcome note stands in for the records that could not be read.
    await bodyHas('The records could not be read');
    assert.equal(await app.execute(`return document.body.innerText.includes('Hoş geldin')`), false);
    assert.equal(await storedRecords(), null);
    await app.screenshot('store-backup-unreadable.png');
    await quitWithKeyboard();
    fs.rmdirSync(backupFile());
    fs.renameSync(`${backupFile()}.aside`, backupFile());
    assert.equal(fs.readFileSync(backupFile(), 'utf8'), saved);
  });

  test('the next start brings every record back', async () => {
    await start();
    await unlockWith(app, password);
    await bodyHas('6 notes');
    assert.deepEqual(
      await app.execute(`return [...document.querySelectorAll('.statusbar .sb-save')].map((e) => e.className)`),
      ['sb-save backup-only'],
    );
    assert.deepEqual(noteIds(fs.readFileSync(backupFile(), 'utf8')), noteIds(saved));
    await quitWithKeyboard();
  });
});
