// A data folder put back from an archive or a sync, which keep relative symbolic links: the journal file, or the
// part file of a whole write, is a link to the backup file or to the verifier's file `app-lock.txt`. Unlocked,
// changed, quit and started again, the file the link names must keep what it holds: the verifier byte for byte,
// the backup file every record with the change.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { makeProfile } from '../harness.mjs';
import { manyNotes, noteId, storeText, writeBackup } from '../store/noteStore.mjs';
import { backupNotes, editorText, folderBytes, quit, startUnlocked, typeWord } from './folderStore.mjs';

const password = 'bagli-klasor-parola';
// About 90 K characters: a whole write goes through the part file.
const noteCount = 50;
const wait = { timeoutMs: 60000, intervalMs: 100 };

const cases = [
  { link: 'data-journal.jsonl', target: 'data-backup.json' },
  { link: 'data-journal.jsonl', target: 'app-lock.txt' },
  { link: 'data-backup.json.part', target: 'data-backup.json' },
  { link: 'data-backup.json.part', target: 'app-lock.txt' },
];

describe('a restored data folder with a link in place of one of its files', () => {
  for (const { link, target } of cases) {
    test(`${link} links to ${target}: the file it names keeps its content`, async () => {
      const profile = await makeProfile();
      let app = null;
      let watch = null;
      try {
        writeBackup(profile, storeText(manyNotes(noteCount, 1800)));
        app = await startUnlocked(profile, { password, noteCount, first: true, open: false, wait });
        await quit(app);
        app = null;
        const lock = folderBytes(profile, 'app-lock.txt');
        assert.ok(lock?.length > 0, 'the verifier is in its file');
        fs.rmSync(path.join(profile.appDataDir, link), { force: true });
        fs.symlinkSync(target, path.join(profile.appDataDir, link));

        const faults = [];
        const look = (when, word) => {
          if (!lock.equals(folderBytes(profile, 'app-lock.txt') ?? Buffer.alloc(0))) faults.push(`${when}: app-lock.txt changed`);
          const notes = backupNotes(profile);
          if (notes?.length !== noteCount) faults.push(`${when}: the backup file holds ${notes?.length ?? 'no'} notes`);
          else if (word && !notes.find((n) => n.id === noteId(0)).body.includes(word)) faults.push(`${when}: the backup file lacks ${word}`);
        };
        // A whole write replaces the backup file at one stroke: a look at any moment finds every record in it.
        watch = setInterval(() => {
          const size = folderBytes(profile, 'data-backup.json')?.length ?? null;
          if (backupNotes(profile)?.length !== noteCount && !faults.some((f) => f.startsWith('meanwhile'))) {
            faults.push(`meanwhile the backup file held ${size ?? 'no'} bytes and not every record`);
          }
        }, 25);
        const word = 'baglantikelime';
        app = await startUnlocked(profile, { password, noteCount, wait });
        look('after the unlock');
        await typeWord(app, word, wait);
        await quit(app);
        app = null;
        look('after the quit', word);

        app = await startUnlocked(profile, { password, noteCount, wait });
        if (!(await app.execute(`return ${editorText}`)).includes(word)) faults.push('the next start lacks the word');
        await quit(app);
        app = null;
        clearInterval(watch);
        look('after the next start', word);
        assert.deepEqual(faults, []);
      } finally {
        clearInterval(watch);
        await app?.stop();
        await profile.remove();
      }
    });
  }
});
