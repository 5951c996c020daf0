// The assistant's inbox while the data folder (a tmpfs of its own) is full: three items wait in `gelen` while the
// store cannot save. Once the space comes back and the store saves again, the items must be applied within one
// look at the inbox (every 5 s), without a restart.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { makeProfile, waitUntil } from '../harness.mjs';
import { fillUp, freeUp, mountTmpfs, unmount } from '../tmpfsFolder.mjs';
import { manyNotes, saveStatusText, statusTexts, storeText, writeBackup } from '../store/noteStore.mjs';
import { quit, sleep, startUnlocked, typeWord } from './folderStore.mjs';

const password = 'gelen-dolu-parola';
const noteCount = 5;
const wait = { timeoutMs: 60000, intervalMs: 100 };
const scanMs = 5000;
const titles = ['Dolu gelen bir', 'Dolu gelen iki', 'Dolu gelen üç'];

const titlesShown = `[...document.querySelectorAll('.note-item .ni-title')].map((e) => e.textContent)`;
const statusIsOneOf = (kind) => `${JSON.stringify(statusTexts[kind])}.includes(${saveStatusText})`;

test('items that waited in the inbox while the folder was full are applied within one look once it saves again', async () => {
  const profile = await makeProfile();
  const dir = profile.appDataDir;
  const inbox = path.join(dir, 'gelen');
  let app = null;
  try {
    mountTmpfs(dir, '2m');
    writeBackup(profile, storeText(manyNotes(noteCount, 400)));
    app = await startUnlocked(profile, { password, noteCount, first: true, wait });
    await app.execute(`
      const settings = JSON.parse(localStorage.getItem('velora:settings') || '{}');
      localStorage.setItem('velora:settings', JSON.stringify({ ...settings, claudeLink: true }));
      window.dispatchEvent(new Event('velora:settings'));`);
    await waitUntil(() => fs.existsSync(inbox), { timeoutMs: 30000 });

    // Dropped as the tool server drops them, dated ahead so that no look takes them before the folder is full.
    const ahead = new Date(Date.now() + 3600_000);
    const names = titles.map((title, i) => {
      const name = path.join(inbox, `claude-dolu-${i + 1}.md`);
      fs.writeFileSync(`${name}.tmp`, `\n# ${title}\n\nasistandan gelen not\n`);
      fs.utimesSync(`${name}.tmp`, ahead, ahead);
      fs.renameSync(`${name}.tmp`, name);
      return name;
    });
    fillUp(dir, 0);
    await typeWord(app, 'doluyken', wait);
    await app.waitFor(statusIsOneOf('cannotSave'), wait);
    // Now they have settled, and they wait through a look at the inbox while the store cannot save.
    const past = new Date(Date.now() - 10000);
    for (const name of names) fs.utimesSync(name, past, past);
    const fullUntil = Date.now() + scanMs + 1000;
    while (Date.now() < fullUntil) await sleep(250);

    freeUp(dir);
    await app.waitFor(statusIsOneOf('saved'), wait);
    // WebKit's storage lives in the full folder and may drop what it held meanwhile, the sharing switch with it:
    // it is switched on again as the user would, which by itself takes nothing from the inbox.
    await app.execute(`
      if (!localStorage.getItem('velora:settings')?.includes('"claudeLink":true')) {
        localStorage.setItem('velora:settings', JSON.stringify({ claudeLink: true }));
        window.dispatchEvent(new Event('velora:settings'));
      }`);
    const savedAt = Date.now();
    const applied = await app
      .waitFor(`${JSON.stringify(titles)}.every((t) => ${titlesShown}.includes(t))`, { timeoutMs: 30000 })
      .then(() => Date.now() - savedAt, () => null);
    const shown = await app.execute(`return ${titlesShown}`);
    // Taken: the items leave the inbox once the store keeps them.
    const taken = await waitUntil(() => names.every((name) => !fs.existsSync(name)), { timeoutMs: 20000 }).then(() => true, () => false);
    await quit(app);
    app = null;
    assert.ok(applied !== null, `the items are not applied 30 s after the store saves again (the list: ${shown})`);
    // One look, and the time the look and this poll take on a loaded machine.
    assert.ok(applied <= scanMs + 2000, `the items were applied ${applied} ms after the store saved again`);
    assert.ok(taken, `items left in gelen: ${fs.readdirSync(inbox)}`);

    app = await startUnlocked(profile, { password, noteCount: noteCount + titles.length, open: false, wait });
    const afterStart = await app.execute(`return ${titlesShown}`);
    await quit(app);
    app = null;
    assert.deepEqual(titles.map((t) => afterStart.filter((s) => s === t).length), [1, 1, 1], 'each item is a note once after a start');
  } finally {
    await app?.stop();
    unmount(dir);
    await profile.remove();
  }
});
