// Inbox items that cannot stall the app, in the real shell: an item whose header names a 10,000-level folder path
// is taken in seconds while the page keeps answering keys, and a 128 MiB file in the inbox goes to the failure
// folder without being read, its neighbour imported in the same scan.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp, unlockWith, waitUntil } from '../harness.mjs';
import { storedStoreText } from '../storedText.mjs';

const password = 'gelen-kutusu-9';

let profile;
let app;
const file = (name) => path.join(profile.appDataDir, name);
const stored = async () => JSON.parse(await app.execute(`return ${storedStoreText}`));

// Drops an item the way the tool server does (a temporary name, then a rename), dated back past the settling time.
function dropItem(name, write) {
  const temporary = file(`gelen/${name}.tmp`);
  write(temporary);
  const past = new Date(Date.now() - 10000);
  fs.utimesSync(temporary, past, past);
  fs.renameSync(temporary, file(`gelen/${name}`));
}

// One key press through the display server must reach the page within a few seconds, however loaded the machine.
async function keyAnswered() {
  const before = await app.execute('return window.__keysSeen');
  pressKeys(app.nativeWindows()[0], 'shift');
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('the page did not answer a key within 8 s')), 8000);
  });
  try {
    await Promise.race([app.waitFor(`window.__keysSeen > ${before}`, { timeoutMs: 8000, intervalMs: 50 }), late]);
  } finally {
    clearTimeout(timer);
  }
}

// Presses keys, each answered, until the check holds; the check is read outside the page.
async function answeringUntil(check, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${check}`);
    await keyAnswered();
  }
}

before(async () => {
  profile = await makeProfile();
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
  await setMasterPassword(app, password);
  await unlockWith(app, password);
  await app.execute(`
    window.__keysSeen = 0;
    window.addEventListener('keydown', () => { window.__keysSeen += 1; }, true);
    const settings = JSON.parse(localStorage.getItem('velora:settings') || '{}');
    localStorage.setItem('velora:settings', JSON.stringify({ ...settings, claudeLink: true }));
    window.dispatchEvent(new Event('velora:settings'));
  `);
  // The first scan makes the inbox folder.
  await waitUntil(() => fs.existsSync(file('gelen')), { timeoutMs: 20000 });
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

describe('inbox items that cannot stall the app', () => {
  test('a 10,000-level folder path is taken in seconds, made as one chain, and the page answers keys meanwhile', async () => {
    const parts = Array.from({ length: 10000 }, (_, i) => `k${i}`);
    dropItem('claude-1-1.md', (p) => fs.writeFileSync(p, `klasor: ${parts.join(' / ')}\nyeni-klasor: evet\n\n# Derin\n\nen altta\n`));
    dropItem('claude-2-1.md', (p) => fs.writeFileSync(p, '\n# Komşu\n\nyanında\n'));
    // A scan comes every 5 s; the item itself must take no more than a few seconds on top of that.
    await answeringUntil(() => fs.readdirSync(file('gelen')).filter((n) => n.endsWith('.md')).length === 0, 20000);
    assert.equal(fs.existsSync(file('gelen/hatali')), false);

    const data = await stored();
    const byId = new Map(data.folders.map((f) => [f.id, f]));
    const deep = data.notes.find((n) => n.title === 'Derin');
    assert.ok(deep, 'the deep item is a note');
    const names = [];
    for (let f = byId.get(deep.folderId); f; f = f.parentId ? byId.get(f.parentId) : undefined) names.unshift(f.name);
    assert.deepEqual(names, parts);
    assert.equal(data.folders.length, 10000 + 1, 'the path and "Claude" for the neighbour');
    assert.ok(data.notes.find((n) => n.title === 'Komşu'));
    await keyAnswered();
  });

  test('a 128 MiB file goes to the failure folder unread; its neighbour is imported', async () => {
    dropItem('claude-3-1.md', (p) => {
      fs.writeFileSync(p, '# Dev\n');
      fs.truncateSync(p, 128 * 1024 * 1024);
    });
    dropItem('claude-4-1.md', (p) => fs.writeFileSync(p, '\n# Küçük komşu\n\nx\n'));
    await answeringUntil(() => fs.readdirSync(file('gelen')).filter((n) => n.endsWith('.md')).length === 0, 20000);
    const markers = fs.readdirSync(file('gelen/hatali'));
    assert.equal(markers.length, 1);
    assert.match(markers[0], /^claude-3-1\.\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z\.md$/);
    assert.equal(fs.statSync(file(`gelen/hatali/${markers[0]}`)).size, 128 * 1024 * 1024);
    const data = await stored();
    assert.ok(data.notes.find((n) => n.title === 'Küçük komşu'));
    assert.equal(data.notes.find((n) => n.title === 'Dev'), undefined);
    await keyAnswered();
  });
});
