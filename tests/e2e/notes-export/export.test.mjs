// A note exported from its context menu in the real shell: the native save dialog offers the file name made from the
// title, the chosen file gets the Markdown or the HTML page; cancelling writes nothing. A note restored from a backup
// made elsewhere reaches the page without anything that would run in a browser.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp, unlockWith, waitUntil } from '../harness.mjs';
import { storedStoreText } from '../storedText.mjs';

const run = promisify(execFile);
const password = 'disa-aktar-9';
let profile;
let app;
let outside;

const mainWindow = () => app.nativeWindows()[0];
const bodyHas = (text) => app.waitFor(`document.body.innerText.includes(${JSON.stringify(text)})`);

async function xdo(...args) {
  const { stdout } = await run('xdotool', args, { env: process.env });
  return stdout.trim();
}

// Keys for the native dialog with this title, once it is shown.
async function pressIn(title, ...keys) {
  const id = await waitUntil(async () => {
    try {
      return (await xdo('search', '--name', `^${title}$`)).split('\n')[0];
    } catch {
      return null; // not shown yet: xdotool exits 1 when nothing matches
    }
  }, { timeoutMs: 15000, intervalMs: 100 });
  await xdo('windowfocus', '--sync', id);
  await waitUntil(async () => (await xdo('getwindowfocus')) === id, { timeoutMs: 10000 });
  for (const key of keys) {
    if (key.type) await typeSlowly(key.type);
    else await xdo('key', '--clearmodifiers', key);
  }
}

// Key by key with room between keys: a busy display server drops keys typed faster.
const typeSlowly = (text) => xdo('type', '--delay', '40', text);

async function typeInto(selector, text) {
  await app.click(selector);
  pressKeys(mainWindow(), 'ctrl+a');
  await typeSlowly(text);
}

// Opens the row's context menu and picks the item.
async function exportFromMenu(title, item) {
  await app.execute(
    `const row = [...document.querySelectorAll('.note-item')].find((r) => r.querySelector('.ni-title')?.textContent === arguments[0]);
     row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 200, clientY: 200 }));`,
    [title],
  );
  await app.waitFor(`document.querySelector('.ctx-menu')`);
  await app.execute(
    `[...document.querySelectorAll('.ctx-menu .ctx-item')].find((b) => b.textContent.trim() === arguments[0]).click();`,
    [item],
  );
}

const hostileBody =
  '<p onclick="steal()">Merhaba<script>steal()</script> <a href="&#1;javascript:steal()">bir</a> ' +
  '<a href="JaVaScRiPt:steal()">iki</a></p><iframe srcdoc="<script>steal()</script>"></iframe>' +
  '<svg onload="steal()"></svg><img src="x" onerror="steal()">';
const restoredNote = {
  id: 'n-eski', title: 'Eski', body: hostileBody, tags: [], pinned: false, locked: false, enc: null, deleted: false,
  archived: false, reminder: null, color: null, folderId: null, updated: 1768001400000,
};

before(async () => {
  profile = await makeProfile();
  outside = path.join(profile.dir, 'disari');
  fs.mkdirSync(outside, { recursive: true });
  // The store reads the backup file when local storage holds nothing yet, as after a restore on another machine.
  fs.mkdirSync(profile.appDataDir, { recursive: true, mode: 0o700 });
  const restored = { notes: [restoredNote], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] };
  fs.writeFileSync(path.join(profile.appDataDir, 'data-backup.json'), JSON.stringify(restored), { mode: 0o600 });
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
  await app.click('.lang-toggle button:first-child');
  await bodyHas('Ana parolanı belirle');
  await setMasterPassword(app, password);
  await bodyHas('Devam etmek için parolanı gir');
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('.notes-layout')`);

  await app.click('[aria-label="Yeni not"]');
  await typeInto('.doc-title', 'Rapor: Q1/2024 <özet>');
  await app.waitFor(`document.querySelector('.doc-title').value === 'Rapor: Q1/2024 <özet>'`);
  await app.click('.ProseMirror');
  await typeSlowly('Gelir arttı');
  await app.waitFor(`JSON.parse(${storedStoreText}).notes.some((n) => n.body.includes('Gelir arttı'))`);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

test('Markdown: the dialog proposes the cleaned title as the name, and the chosen file gets the note', async () => {
  await exportFromMenu('Rapor: Q1/2024 <özet>', 'Markdown indir');
  // The proposed name stays in the name field; only the folder is put in front of it.
  await pressIn('Kaydet', 'Home', { type: `${outside}/` }, 'Return');
  const saved = path.join(outside, 'Rapor Q12024 özet.md');
  await waitUntil(() => fs.existsSync(saved) && fs.readFileSync(saved, 'utf8').length > 0, { timeoutMs: 15000 });
  assert.equal(fs.readFileSync(saved, 'utf8'), '# Rapor: Q1/2024 <özet>\n\nGelir arttı\n');
});

test('HTML: the page escapes the title and carries the body unchanged', async () => {
  const chosen = path.join(outside, 'rapor.html');
  await exportFromMenu('Rapor: Q1/2024 <özet>', 'HTML indir');
  await pressIn('Kaydet', 'ctrl+a', { type: chosen }, 'Return');
  await waitUntil(() => fs.existsSync(chosen) && fs.readFileSync(chosen, 'utf8').length > 0, { timeoutMs: 15000 });
  const lines = fs.readFileSync(chosen, 'utf8').split('\n');
  assert.equal(lines[0], '<!doctype html><meta charset="utf-8"><title>Rapor: Q1/2024 &lt;özet&gt;</title>');
  assert.equal(lines[2], '<h1>Rapor: Q1/2024 &lt;özet&gt;</h1>');
  assert.equal(lines[3], '<p>Gelir arttı</p>');
});

test('a restored body reaches the HTML page and the Markdown file with nothing that runs', async () => {
  const stored = await app.execute(`return JSON.parse(localStorage.getItem('velora:v1')).notes.find((n) => n.id === 'n-eski').body`);
  assert.equal(stored, hostileBody);
  const page = path.join(outside, 'eski.html');
  await exportFromMenu('Eski', 'HTML indir');
  await pressIn('Kaydet', 'ctrl+a', { type: page }, 'Return');
  await waitUntil(() => fs.existsSync(page) && fs.readFileSync(page, 'utf8').length > 0, { timeoutMs: 15000 });
  assert.equal(fs.readFileSync(page, 'utf8').split('\n')[3], '<p>Merhaba <a>bir</a> <a>iki</a></p>');
  const markdown = path.join(outside, 'eski.md');
  await exportFromMenu('Eski', 'Markdown indir');
  await pressIn('Kaydet', 'ctrl+a', { type: markdown }, 'Return');
  await waitUntil(() => fs.existsSync(markdown) && fs.readFileSync(markdown, 'utf8').length > 0, { timeoutMs: 15000 });
  assert.equal(fs.readFileSync(markdown, 'utf8'), '# Eski\n\nMerhaba [bir]() [iki]()\n');
});

test('cancelling the dialog writes nothing', async () => {
  const before = fs.readdirSync(outside).sort();
  await exportFromMenu('Rapor: Q1/2024 <özet>', 'Markdown indir');
  await pressIn('Kaydet', 'Escape');
  // A later export that is saved shows the cancelled one has ended without a file.
  const later = path.join(outside, 'sonra.md');
  await exportFromMenu('Rapor: Q1/2024 <özet>', 'Markdown indir');
  await pressIn('Kaydet', 'ctrl+a', { type: later }, 'Return');
  await waitUntil(() => fs.existsSync(later), { timeoutMs: 15000 });
  assert.deepEqual(fs.readdirSync(outside).sort(), [...before, 'sonra.md'].sort());
});
