// The data folder fills up while the app runs (a small tmpfs of its own, filled to nothing left and, apart, to
// 256 KiB left, less than one whole write of the store): three words typed meanwhile must stay in the window and
// never be called saved before they are on the disk, a Ctrl+Q must ask first while they are not kept, and once
// the space is freed, with the app still running, all three must reach the disk and be there after a restart.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { makeProfile, pressKeys, setMasterPassword, typeText, unlockWith } from '../harness.mjs';
import { quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';
import { fillUp, freeBytes, freeUp, mountTmpfs, unmount } from '../tmpfsFolder.mjs';
import { manyNotes, noteId, saveStatusText, shownNoteCount, statusIs, statusTexts, storeText, writeBackup } from '../store/noteStore.mjs';

const password = 'dolu-klasor-parola';
const wait = { timeoutMs: 60000 };
// The store: about 600 KB in the file, more than the 256 KiB left, and well within local storage.
const noteCount = 300;

const quitQuestion = ['Değişiklikler kaydedilemedi. Yine de çıkılsın mı?', 'Changes could not be saved. Quit anyway?'];

const cases = [
  { name: 'no byte left', leave: 0 },
  { name: '256 KiB left', leave: 256 * 1024 },
];

// The words on the disk: in the backup file or in the journal of changes beside it.
function onDisk(dir, word) {
  return ['data-backup.json', 'data-journal.jsonl'].some((name) => {
    try {
      return fs.readFileSync(path.join(dir, name), 'utf8').includes(word);
    } catch {
      return false;
    }
  });
}

async function openTypedNote(app) {
  const row = `.note-item[data-note-id="${noteId(0)}"]`;
  await app.click(row);
  await app.waitFor(`document.querySelector('${row}.active') !== null && (document.querySelector('.tiptap')?.textContent.length ?? 0) > 100`, wait);
  await app.click('.tiptap');
  pressKeys(app.nativeWindows()[0], 'ctrl+End');
}

const savedShown = `${JSON.stringify(statusTexts.saved)}.includes(${saveStatusText})`;
const editorHas = (word) => `(document.querySelector('.tiptap')?.textContent ?? '').includes(${JSON.stringify(word)})`;

describe('a data folder that fills up while the app runs', () => {
  for (const { name, leave } of cases) {
    test(`${name}: the words typed are not called saved until they are, Ctrl+Q asks, and freeing the space keeps them`, async () => {
      const profile = await makeProfile();
      const dir = profile.appDataDir;
      let app = null;
      try {
        mountTmpfs(dir, '8m');
        writeBackup(profile, storeText(manyNotes(noteCount, 1500)));
        app = await startOnProfile(profile);
        await setMasterPassword(app, password, wait);
        await unlockWith(app, password, wait);
        await app.waitFor(`${shownNoteCount} === ${noteCount}`, wait);
        await openTypedNote(app);
        await app.waitFor(savedShown, wait);

        const left = fillUp(dir, leave);
        assert.ok(left <= leave + 8192, `${left} bytes left`);
        const window = app.nativeWindows()[0];
        const words = ['dolu1kelime', 'dolu2kelime', 'dolu3kelime'];
        // Every fault is noted and the test goes on, so that one run tells all of them.
        const faults = [];
        for (const word of words) {
          typeText(window, ` ${word}`);
          await app.waitFor(editorHas(word), wait);
          // What the status says must be true: the word cannot be saved, or it is on the disk.
          const end = Date.now() + 30000;
          let said;
          for (;;) {
            said = await app.execute(`return ${saveStatusText}`);
            if (statusIs(said, 'cannotSave') || (statusIs(said, 'saved') && onDisk(dir, word))) break;
            if (Date.now() > end) break;
            await new Promise((resolve) => setTimeout(resolve, 100));
          }
          const truthful = statusIs(said, 'cannotSave') || (statusIs(said, 'saved') && onDisk(dir, word));
          if (!truthful || (leave === 0 && !statusIs(said, 'cannotSave'))) {
            faults.push(`after "${word}" with ${freeBytes(dir)} bytes free the status says "${said}" ` +
              `(the word is ${onDisk(dir, word) ? '' : 'not '}on the disk)`);
          }
        }

        // With nothing written, a quit now would lose the words: it asks first in the page's own box, and the box's
        // Cancel keeps the app.
        if (leave === 0 || statusIs(await app.execute(`return ${saveStatusText}`), 'cannotSave')) {
          pressKeys(window, 'ctrl+q');
          const question = `document.querySelector('.modal-box[role="dialog"] .modal-text')?.textContent ?? null`;
          const asked = await Promise.race([
            app.waitFor(question, { timeoutMs: 15000 }).catch(() => null),
            app.exited.then(() => null),
          ]);
          if (asked === null) {
            faults.push(`Ctrl+Q does not ask first (the app ${app.child.exitCode === null && app.child.signalCode === null ? 'showed nothing' : 'quit'})`);
          } else {
            if (!quitQuestion.includes(asked)) faults.push(`the box asks "${asked}"`);
            await app.click('.modal-box[role="dialog"] .modal-actions .pill-btn:first-child');
            await app.waitFor(`${question} === null`, wait);
          }
        }

        const quitEarly = app.child.exitCode !== null || app.child.signalCode !== null;
        freeUp(dir);
        if (quitEarly) {
          await app.stop();
        } else {
          const saved = await app.waitFor(savedShown, wait).then(() => true, () => false);
          if (!saved) faults.push(`once there is room the status says "${await app.execute(`return ${saveStatusText}`)}"`);
          const notOnDisk = words.filter((word) => !onDisk(dir, word));
          if (notOnDisk.length) faults.push(`once there is room ${notOnDisk} are not on the disk`);
          await quitWithCtrlQ(app);
        }
        app = null;

        app = await startOnProfile(profile);
        await unlockWith(app, password, wait);
        await app.waitFor(`${shownNoteCount} === ${noteCount}`, wait);
        await openTypedNote(app);
        const text = await app.execute(`return document.querySelector('.tiptap').textContent`);
        const lost = words.filter((word) => !text.includes(word));
        if (lost.length) faults.push(`after a restart ${lost} are gone`);
        await quitWithCtrlQ(app);
        app = null;
        assert.deepEqual(faults, []);
      } finally {
        await app?.stop();
        unmount(dir);
        await profile.remove();
      }
    });
  }
});
