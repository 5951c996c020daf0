// The app password through storage faults in the real shell: the data folder is a small tmpfs of the test's own,
// filled to the last byte, then made read-only, and WebKit's storage folder is removed. Each start must show the
// lock screen (never the first-run screen), open with the password set at the first start, and keep what was typed
// and the vault entry sealed with that password.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { makeProfile, pressKeys, setMasterPassword, typeText, unlockWith, waitUntil } from '../harness.mjs';
import { quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';

const password = 'eski-parola-42';
const word = 'kalicikelime';
const entry = { title: 'Panel girişi', password: 'Gizli!Kasa#2026' };

let profile;
let app;
let mounted = false;
let cannotMount = null;

const dataDir = () => profile.appDataDir;
const fillerFile = () => path.join(dataDir(), 'filler.bin');
const mainWindow = () => app.nativeWindows()[0];
const firstRunShown = `document.querySelector('.lock-screen .lock-input.second') !== null`;
const lockScreenShown = `document.querySelector('.lock-screen .lock-form[data-fingerprint]') !== null && !(${firstRunShown})`;

function run(command, args) {
  execFileSync(command, args, { stdio: 'pipe' });
}

before(async () => {
  profile = await makeProfile();
  fs.mkdirSync(dataDir(), { recursive: true, mode: 0o700 });
  try {
    run('mount', ['-t', 'tmpfs', '-o', 'size=48m,mode=0700', 'velora-e2e', dataDir()]);
    mounted = true;
  } catch (error) {
    cannotMount = `cannot mount a tmpfs (needs root): ${String(error.stderr ?? error.message).trim()}`;
  }
});

after(async () => {
  await app?.stop();
  if (mounted) {
    try {
      run('umount', [dataDir()]);
    } catch {
      run('umount', ['-l', dataDir()]);
    }
  }
  await profile?.remove();
});

// Fills the tmpfs until the system refuses another byte.
function fillDataFolder() {
  const fd = fs.openSync(fillerFile(), 'w');
  try {
    for (const size of [1 << 20, 1 << 12, 1]) {
      const chunk = Buffer.alloc(size, 0x61);
      try {
        for (;;) fs.writeSync(fd, chunk);
      } catch (error) {
        if (error.code !== 'ENOSPC') throw error;
      }
    }
  } finally {
    fs.closeSync(fd);
  }
}

async function start() {
  // An app left by a failed test would hold the folder's files open.
  await app?.stop();
  app = await startOnProfile(profile);
}

// Remounts the tmpfs; WebKit's helper processes may hold a file open for a moment after the app has ended.
async function remount(mode) {
  await waitUntil(
    () => {
      try {
        run('mount', ['-o', `remount,${mode}`, dataDir()]);
        return true;
      } catch {
        return false;
      }
    },
    { timeoutMs: 20000, intervalMs: 250 },
  );
}

async function quit() {
  await quitWithCtrlQ(app);
  app = null;
}

// Types into a vault dialog field the way React sees a user's input.
const fill = (index, value) =>
  app.execute(
    `const field = document.querySelectorAll('.vault-dialog input')[arguments[0]];
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, arguments[1]);
    field.dispatchEvent(new Event('input', { bubbles: true }));`,
    [index, value],
  );

const clickButtonWithText = (scope, text) =>
  app.execute(
    `[...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent.trim() === arguments[1]).click();`,
    [scope, text],
  );

async function openVault() {
  await app.click('.rail .rail-btn[aria-label="Password Vault"]');
  await app.waitFor(`document.querySelector('.section-lock .lock-input') !== null`);
  await app.click('.section-lock .lock-input');
  typeText(mainWindow(), password);
  pressKeys(mainWindow(), 'Return');
  await app.waitFor(`document.querySelector('.vault-table, .notes-empty') !== null`);
}

// The start shows the lock screen, the first password opens it, and the word and the vault entry are there. On a
// data folder that takes no write, the lock screen and then the status bar say that changes cannot be saved.
async function lockScreenThenEverythingKept({ shot, unwritable = false } = {}) {
  await app.waitFor(`(${lockScreenShown}) || (${firstRunShown})`, { timeoutMs: 30000 });
  assert.equal(await app.execute(`return ${firstRunShown}`), false, 'the first-run screen came instead of the lock screen');
  const warned = `document.querySelector('.lock-screen .lock-warn')?.textContent.includes('Changes cannot be saved')`;
  if (unwritable) await app.waitFor(warned);
  else assert.equal(await app.execute(`return Boolean(${warned})`), false);
  if (shot) await app.screenshot(shot);
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('.tiptap')?.textContent.includes(${JSON.stringify(word)})`, {
    timeoutMs: 30000,
  });
  await openVault();
  await app.execute(`document.querySelector('.vault-table tbody tr .ta-r button').click();`);
  await app.waitFor(
    `[...document.querySelectorAll('.vault-table .vault-pw')].some((td) => td.textContent.includes(${JSON.stringify(entry.password)}))`,
    { timeoutMs: 30000 },
  );
  if (unwritable) {
    await app.waitFor(`document.querySelector('.statusbar').innerText.includes('Changes cannot be saved')`);
  }
}

describe('the app password on a faulty data folder', () => {
  test('first start: a password, a word typed into the note and a vault entry', async (t) => {
    if (cannotMount) return t.skip(cannotMount);
    await start();
    await setMasterPassword(app, password);
    await unlockWith(app, password);
    await app.waitFor(`document.querySelector('.tiptap') !== null`);
    await app.click('.tiptap');
    pressKeys(mainWindow(), 'ctrl+End');
    typeText(mainWindow(), ` ${word}`);
    await app.waitFor(`document.querySelector('.tiptap').textContent.includes(${JSON.stringify(word)})`);
    await openVault();
    await clickButtonWithText('.screen-col', 'Add record');
    await app.waitFor(`document.querySelector('.vault-dialog') !== null`);
    await fill(0, entry.title);
    await fill(3, entry.password);
    await clickButtonWithText('.vault-dialog', 'Save');
    await app.waitFor(`document.querySelectorAll('.vault-table tbody tr').length === 1`);
    // The backup file holds the word and the entry before the faults begin.
    const backup = path.join(dataDir(), 'data-backup.json');
    await quit();
    const text = fs.readFileSync(backup, 'utf8');
    assert.ok(text.includes(word) && text.includes(entry.title));
  });

  test('a full data folder, then freed: the lock screen each time and the old password opens it', async (t) => {
    if (cannotMount) return t.skip(cannotMount);
    fillDataFolder();
    try {
      await start();
      await lockScreenThenEverythingKept({ shot: 'lock-full-data-folder.png', unwritable: true });
      await quit();
    } finally {
      await app?.stop();
      app = null;
      fs.rmSync(fillerFile(), { force: true });
    }
    await start();
    await lockScreenThenEverythingKept();
    await quit();
  });

  test('a read-only data folder, then writable again: the same', async (t) => {
    if (cannotMount) return t.skip(cannotMount);
    await remount('ro');
    try {
      await start();
      await lockScreenThenEverythingKept({ shot: 'lock-read-only-data-folder.png', unwritable: true });
      await quit();
    } finally {
      await app?.stop();
      app = null;
      await remount('rw');
    }
    await start();
    await lockScreenThenEverythingKept();
    await quit();
  });

  test("WebKit's storage folder removed: the lock screen, and the vault entry opens with the old password", async (t) => {
    if (cannotMount) return t.skip(cannotMount);
    fs.rmSync(path.join(dataDir(), 'webdata'), { recursive: true, force: true });
    await start();
    await lockScreenThenEverythingKept();
    await quit();
  });
});
