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

// The app's own window: the display may list a window of the whole screen for the same process as well.
const appWindow = () => app.nativeWindows().find((w) => w.name === 'Velora CRM') ?? app.nativeWindows()[0];

// A key pressed through the display server reaches the page within 8 s, however loaded the machine. A key that
// comes right as the window takes the focus can miss the page, so it is pressed again every 2 s meanwhile.
async function keyAnswered() {
  const seen = await app.execute('return window.__keysSeen');
  const end = Date.now() + 8000;
  for (;;) {
    pressKeys(appWindow(), 'shift');
    const next = Math.min(end, Date.now() + 2000);
    // The page's answer is awaited only as long as this press may take: a page that does not answer holds the
    // driver's call, which must not hold the test.
    const answered = await Promise.race([
      app.waitFor(`window.__keysSeen > ${seen}`, { timeoutMs: Math.max(1, next - Date.now()), intervalMs: 50 }).then(
        () => true,
        () => false,
      ),
      new Promise((done) => setTimeout(() => done(false), Math.max(1, next - Date.now()) + 500)),
    ]);
    if (answered) return;
    if (Date.now() >= end) throw new Error('the page did not answer a key within 8 s');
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
  // The notes screen draws every folder of the tree as a row; these tests are about the import, so the app shows
  // a screen without the tree.
  await app.click('.rail-btn[aria-label="Domain"]');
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
