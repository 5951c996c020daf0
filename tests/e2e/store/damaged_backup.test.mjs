// A backup file cut short (it reads, but holds no JSON) on a start with nothing in local storage, as after WebKit's
// storage was lost: the file may be all that is left of the records, so the first change must not write the
// first-run content over it. The start moves it aside, byte for byte, and the status bar names it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { pressKeys, setMasterPassword, unlockWith, waitUntil } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';

let app = null;
const own = profileForFile(() => app);

const records = {
  notes: [
    { id: 'n-a1', title: 'Müşteri listesi', body: '<p>Ayşe Öztürk — ödeme bekleniyor</p>', tags: [], pinned: false, locked: false, enc: null, deleted: false, archived: false, reminder: null, color: null, folderId: null, updated: 1 },
    { id: 'n-a2', title: 'Sözleşmeler', body: '<p>Şubat yenilemeleri</p>', tags: [], pinned: false, locked: false, enc: null, deleted: false, archived: false, reminder: null, color: null, folderId: null, updated: 2 },
  ],
  folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [],
};

test('a cut-short backup file is set aside before the first change is saved, and the user is told', async () => {
  const full = Buffer.from(JSON.stringify(records), 'utf8');
  // Cut inside "Öztürk": the last byte is half of a two-byte letter.
  const cut = full.subarray(0, full.indexOf(Buffer.from('Öztürk', 'utf8')) + 2);
  fs.mkdirSync(own.profile.appDataDir, { recursive: true });
  const backupFile = path.join(own.profile.appDataDir, 'data-backup.json');
  fs.writeFileSync(backupFile, cut);

  app = await startOnProfile(own.profile);
  await setMasterPassword(app, 'kesik-yedek-parola');
  await unlockWith(app, 'kesik-yedek-parola');

  pressKeys(app.nativeWindows()[0], 'ctrl+n');
  await app.waitFor(`/2 notes/.test(document.querySelector('.statusbar').innerText)`);
  // The change reaches a new backup file; the damaged one is still on disk, every byte of it.
  await waitUntil(() => {
    try {
      return JSON.parse(fs.readFileSync(backupFile, 'utf8')).notes.length === 2;
    } catch {
      return false;
    }
  }, { timeoutMs: 30000 });
  const aside = fs.readdirSync(own.profile.appDataDir).filter((name) => /^data-backup-unusable-.*\.json$/.test(name));
  assert.equal(aside.length, 1, `one file set aside (the folder holds ${fs.readdirSync(own.profile.appDataDir)})`);
  assert.ok(fs.readFileSync(path.join(own.profile.appDataDir, aside[0])).equals(cut), 'the set-aside file holds the damaged bytes');
  // The user is told where it went.
  assert.ok(
    (await app.execute(`return document.querySelector('.statusbar').innerText`)).includes(`The backup file could not be read and was set aside: ${aside[0]}`),
  );
  await app.screenshot('store-backup-set-aside.png');
  await quitWithCtrlQ(app);
  app = null;
});
