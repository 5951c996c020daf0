// A data folder whose journal file is no plain file, beside a good backup file: a directory, or a FIFO (a read of
// it must not wait for a writer). The records must show and save, and the status bar must name the journal file,
// not the backup file.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { makeProfile } from '../harness.mjs';
import { manyNotes, noteId, statusTexts, storeText, writeBackup } from '../store/noteStore.mjs';
import { backupNotes, editorText, journalName, killProfileAppsAfter, quit, startUnlocked, typeWord } from './folderStore.mjs';

const password = 'gunluk-dosya-parola';
const noteCount = 20;
const wait = { timeoutMs: 45000, intervalMs: 100 };

const cases = [
  { name: 'a directory', make: (file) => fs.mkdirSync(file) },
  { name: 'a FIFO', make: (file) => execFileSync('mkfifo', [file]) },
];

const statusBarText = `(document.querySelector('.statusbar')?.innerText ?? '')`;

describe('a journal file that is no plain file', () => {
  for (const { name, make } of cases) {
    test(`${name}: the records show and save, and the status names the journal`, async () => {
      const profile = await makeProfile();
      let app = null;
      try {
        writeBackup(profile, storeText(manyNotes(noteCount, 400)));
        make(path.join(profile.appDataDir, journalName));
        const word = 'gunlukkelime';
        // A read that waits on the FIFO would hold every call to the page.
        const keep = killProfileAppsAfter(profile, 120000);
        app = await startUnlocked(profile, { password, noteCount, first: true, wait });
        // The notice may follow the records by a moment.
        const namesJournal = await app.waitFor(`/journal|günlük/i.test(${statusBarText})`, { timeoutMs: 15000 }).then(() => true, () => false);
        const bar = await app.execute(`return ${statusBarText}`);
        await typeWord(app, word, wait);
        await app.waitFor(`${JSON.stringify(statusTexts.saved)}.some((t) => ${statusBarText}.includes(t))`, wait);
        keep();
        await quit(app);
        app = null;
        const saved = backupNotes(profile)?.find((n) => n.id === noteId(0))?.body.includes(word) ?? false;

        app = await startUnlocked(profile, { password, noteCount, wait });
        const shown = (await app.execute(`return ${editorText}`)).includes(word);
        await quit(app);
        app = null;
        assert.deepEqual(
          { namesJournal, blamesBackup: /backup|yedek/i.test(bar), saved, shown },
          { namesJournal: true, blamesBackup: false, saved: true, shown: true },
          `the status bar said: ${bar}`,
        );
      } finally {
        await app?.stop();
        await profile.remove();
      }
    });
  }
});
