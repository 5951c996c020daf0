// The app password's two verifier copies, local storage's and the data folder's file, in the real shell: a copy
// with one character changed (still 44 Base64 characters) is never written over the good one at start, the right
// password opens the lock whichever copy is damaged, and both copies hold the good verifier afterwards. A folder in
// the file's place is not taken for a data folder that cannot be written.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { makeProfile, pressKeys, setMasterPassword, typeText, unlockWith, waitUntil } from '../harness.mjs';
import { quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';

const password = 'iki-kopya-42';
const word = 'kopyakelime';

let profile;
let app;
let good;

const lockFile = () => path.join(profile.appDataDir, 'app-lock.txt');
const fileCopy = () => fs.readFileSync(lockFile(), 'utf8').trim();
const localCopy = () => app.execute(`return localStorage.getItem('velora:lock');`);
const lockScreenShown = `document.querySelector('.lock-screen .lock-form[data-fingerprint]') !== null`;

// Whether WebKit's local-storage database (or its journal) holds the text: its values are UTF-16 text, and the
// network process writes them a moment after the page's setItem.
function localStorageFilesHold(text) {
  const folder = path.join(profile.appDataDir, 'webdata', 'localstorage');
  const needle = Buffer.from(text, 'utf16le');
  return fs.readdirSync(folder).some((name) => fs.readFileSync(path.join(folder, name)).includes(needle));
}

// One character changed for another of the Base64 alphabet: the text still looks like a verifier.
function altered(verifier) {
  const at = 10;
  const swap = verifier[at] === 'A' ? 'B' : 'A';
  return verifier.slice(0, at) + swap + verifier.slice(at + 1);
}

async function start() {
  await app?.stop();
  app = await startOnProfile(profile);
  await app.waitFor(lockScreenShown, { timeoutMs: 30000 });
}

async function quit() {
  await quitWithCtrlQ(app);
  app = null;
}

before(async () => {
  profile = await makeProfile();
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

describe('two verifier copies that differ', () => {
  test('first start: the password goes into both copies', async () => {
    app = await startOnProfile(profile);
    await setMasterPassword(app, password);
    await unlockWith(app, password);
    good = await localCopy();
    assert.match(good, /^[A-Za-z0-9+/=]{44}$/);
    assert.equal(fileCopy(), good);
    await quit();
  });

  const damaged = [
    {
      copy: 'local storage',
      damage: async () => {
        await start();
        await unlockWith(app, password);
        await app.execute(`localStorage.setItem('velora:lock', arguments[0]);`, [altered(good)]);
        await waitUntil(() => localStorageFilesHold(altered(good)), { timeoutMs: 15000 });
        await quit();
      },
      expectLocal: () => altered(good),
      expectFile: () => good,
    },
    {
      copy: 'the file',
      damage: async () => {
        fs.writeFileSync(lockFile(), `${altered(good)}\n`);
      },
      expectLocal: () => good,
      expectFile: () => altered(good),
    },
  ];

  for (const { copy, damage, expectLocal, expectFile } of damaged) {
    test(`${copy} damaged: both kept at start, the right password opens, then both hold the good one`, async () => {
      await damage();
      await start();
      assert.equal(await localCopy(), expectLocal());
      assert.equal(fileCopy(), expectFile());
      await unlockWith(app, password);
      await waitUntil(async () => (await localCopy()) === good && fileCopy() === good, { timeoutMs: 15000 });
      await quit();
      // The next start opens with the same password.
      await start();
      await unlockWith(app, password);
      await quit();
    });
  }

  test('a folder in the file\'s place: the lock opens, and changes saved are not said to be lost', async () => {
    fs.rmSync(lockFile());
    fs.mkdirSync(lockFile());
    try {
      await start();
      await unlockWith(app, password);
      await app.waitFor(`document.querySelector('.tiptap') !== null`);
      await app.click('.tiptap');
      pressKeys(app.nativeWindows()[0], 'ctrl+End');
      typeText(app.nativeWindows()[0], ` ${word}`);
      const backup = path.join(profile.appDataDir, 'data-backup.json');
      await waitUntil(() => fs.existsSync(backup) && fs.readFileSync(backup, 'utf8').includes(word), {
        timeoutMs: 20000,
      });
      const status = await app.execute(`return document.querySelector('.statusbar').innerText;`);
      assert.ok(!status.includes('Changes cannot be saved'), status);
      await quit();
    } finally {
      await app?.stop();
      app = null;
      fs.rmSync(lockFile(), { recursive: true, force: true });
    }
  });
});
