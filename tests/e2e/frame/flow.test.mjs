// The front end's own flow through the real shell, as a user meets it over several starts of one profile: first
// run, unlock, the window's screens, focus mode and theme; the record store's local copy and its backup file in
// the app-data folder; a restart after Ctrl+Q; a start whose local storage is gone while the backup file is there.
// Keys are pressed and typed through the display server, as a user's keyboard would.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { pressKeys, setMasterPassword, typeText, unlockWith, waitUntil } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';
import { storedStoreText } from '../storedText.mjs';

const password = 'ajans-parola-7';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let app;
const own = profileForFile(() => app);
const backupFile = () => path.join(own.profile.appDataDir, 'data-backup.json');

async function start() {
  app = await startOnProfile(own.profile);
}

async function quitWithKeyboard() {
  await quitWithCtrlQ(app);
  app = null;
}

const mainWindow = () => app.nativeWindows()[0];
const storedRecords = () => app.execute(`return ${storedStoreText}`);
const bodyHas = (text) => app.waitFor(`document.body.innerText.includes(${JSON.stringify(text)})`);
// The notes screen heads its folder pane instead of a screen head.
const heading = () => app.execute(`return document.querySelector('.sec-head .h, .pane-head .pane-title')?.textContent ?? null`);
const noteIds = (text) => JSON.parse(text).notes.map((n) => n.id);

// The first moment the backup file is seen on disk, polled often enough to catch an early write.
async function firstSightOf(file, timeoutMs = 6000) {
  await waitUntil(() => fs.existsSync(file), { timeoutMs, intervalMs: 20 });
  return Date.now();
}


describe('one profile over four starts', () => {
  test('first run sets the master password and the window opens behind the lock', async () => {
    await start();
    // The test system speaks no Turkish: the first screen is in English until the user switches.
    await bodyHas('Set your master password');
    // The welcome note reaches local storage as soon as the read of the backup file has found no file.
    await app.waitFor(`localStorage.getItem('velora:v1') !== null`);
    assert.deepEqual(noteIds(await storedRecords()), ['n-welcome']);
    await app.click('.lang-toggle button:first-child');
    await bodyHas('Ana parolanı belirle');
    await app.click('.lock-input');
    typeText(mainWindow(), '12345');
    pressKeys(mainWindow(), 'Tab');
    typeText(mainWindow(), '12345');
    pressKeys(mainWindow(), 'Return');
    await bodyHas('Parola en az 6 karakter olmalı.');
    await app.screenshot('frame-first-run.png');

    await setMasterPassword(app, password);
    await bodyHas('Devam etmek için parolanı gir');
    assert.equal((await app.execute(`return localStorage.getItem('velora:lock')`)).length, 44);
    // This system has no fingerprint reader: once the shell has said so, the lock offers no fingerprint.
    await app.waitFor(`document.querySelector('.lock-form')?.dataset.fingerprint === 'absent'`);
    assert.equal(await app.execute(`return !!document.querySelector('.lock-touch')`), false);
    await app.screenshot('frame-lock.png');

    typeText(mainWindow(), 'yanlis-parola');
    pressKeys(mainWindow(), 'Return');
    await bodyHas('Parola hatalı, tekrar dene.');
    await unlockWith(app, password);
    assert.equal(await heading(), 'Notlar');
    await bodyHas('Yerel · kayıtlı');
    await bodyHas('1 not');
    await app.screenshot('frame-window-dark.png');
  });

  test('the rail, focus mode and the theme work in the shell', async () => {
    for (const [label, expected] of [['Domain', 'Domain / Hosting / Mail'], ['Mesai', 'Mesai'], ['Bağlantılar', 'Bağlantılar']]) {
      await app.click(`.rail .rail-btn[aria-label="${label}"]`);
      await app.waitFor(`document.querySelector('.sec-head .h')?.textContent === ${JSON.stringify(expected)}`);
    }
    await app.click('.rail .rail-btn[aria-label="Şifre Kasası"]');
    await bodyHas('Kasa parola korumalı.');
    await app.screenshot('frame-section-lock.png');
    typeText(mainWindow(), password);
    pressKeys(mainWindow(), 'Return');
    await app.waitFor(`document.querySelector('.sec-head .h')?.textContent === 'Şifre Kasası'`);
    await app.click('.rail .rail-btn[aria-label="Notlar"]');

    pressKeys(mainWindow(), 'ctrl+period');
    await app.waitFor(`document.documentElement.classList.contains('focus-mode')`);
    const hidden = await app.execute(`return ['.rail', '.statusbar'].map((s) => {
      const box = document.querySelector(s)?.getBoundingClientRect(); return !box || box.width === 0 || box.height === 0; })`);
    assert.deepEqual(hidden, [true, true]);
    await app.screenshot('frame-focus-mode.png');
    pressKeys(mainWindow(), 'Escape');
    await app.waitFor(`!document.documentElement.classList.contains('focus-mode') && document.querySelector('.rail')`);

    const background = () => app.execute('return getComputedStyle(document.body).backgroundColor');
    assert.equal(await background(), 'rgb(28, 29, 32)');
    await app.click('.tb-btn[aria-label="Tema değiştir"]');
    await app.waitFor(`document.documentElement.dataset.theme === 'light'`);
    assert.equal(await background(), 'rgb(244, 245, 247)');
    await app.screenshot('frame-window-light.png');
  });

  test('the backup file takes the very text of local storage 1.5 s after the last change', async () => {
    // Until now no record changed: the welcome note alone never reaches the file.
    assert.equal(fs.existsSync(backupFile()), false);
    pressKeys(mainWindow(), 'ctrl+n');
    await bodyHas('2 not');
    await sleep(700);
    const lastChange = Date.now();
    pressKeys(mainWindow(), 'ctrl+n');
    await bodyHas('3 not');
    const shown = Date.now();
    const seen = await firstSightOf(backupFile());
    const firstText = fs.readFileSync(backupFile(), 'utf8');
    const stored = await storedRecords();
    assert.equal(noteIds(stored).length, 3);
    // The notes' stamps tell when the page took the two key presses: on a loaded machine they can reach it more
    // than 1.5 s apart, and then the first change has a write of its own.
    const [latest, earlier] = JSON.parse(stored).notes.map((n) => n.updated);
    if (latest - earlier < 1400) {
      assert.ok(seen - lastChange >= 1400, `written ${seen - lastChange} ms after the last change`);
      assert.equal(firstText, stored);
    }
    await waitUntil(() => fs.readFileSync(backupFile(), 'utf8') === stored);
    const written = fs.statSync(backupFile()).mtimeMs;
    assert.ok(written - latest >= 1400, `written ${written - latest} ms after the page took the last change`);
    assert.ok(written - shown <= 3000, `written ${written - shown} ms after the change was shown`);
    await bodyHas('Yerel · kayıtlı');
  });

  test('after Ctrl+Q a new start asks for the password and keeps records, theme and a change made just before', async () => {
    pressKeys(mainWindow(), 'ctrl+n');
    await bodyHas('4 not');
    const before = await storedRecords();
    // Quit at once, and take the backup file away: local storage alone must carry the change over.
    await quitWithKeyboard();
    fs.rmSync(backupFile());

    await start();
    await bodyHas('Devam etmek için parolanı gir');
    assert.equal(await app.execute('return document.documentElement.dataset.theme'), 'light');
    assert.equal(await storedRecords(), before);
    // Started from local storage, the store writes its records to the file 1.5 s later without any change.
    await firstSightOf(backupFile());
    await sleep(100);
    assert.equal(fs.readFileSync(backupFile(), 'utf8'), before);
    await unlockWith(app, password);
    await bodyHas('4 not');
    assert.equal(await heading(), 'Notlar');
    await app.screenshot('frame-after-restart.png');
    await quitWithKeyboard();
  });

  test('with local storage gone the next start restores the records from the backup file', async () => {
    const backup = fs.readFileSync(backupFile(), 'utf8');
    const written = fs.statSync(backupFile()).mtimeMs;
    fs.rmSync(path.join(own.profile.appDataDir, 'webdata'), { recursive: true, force: true });

    await start();
    // The app password's copy in the data folder keeps the lock: no first-run screen asks for a new one.
    await bodyHas('Enter your password to continue');
    // Behind the lock screen the store has already taken the file's records into local storage.
    await app.waitFor(`localStorage.getItem('velora:v1') === ${JSON.stringify(backup)}`);
    // The restored records count as a change: 1.5 s later they are written back, the same text.
    await waitUntil(() => fs.statSync(backupFile()).mtimeMs > written);
    assert.equal(fs.readFileSync(backupFile(), 'utf8'), backup);

    await unlockWith(app, password);
    await bodyHas('Local · saved');
    await bodyHas('4 notes');
    await app.screenshot('frame-restored.png');
  });
});
