// A note exported from its context menu in the real shell: the native save dialog offers the file name made from the
// title, the chosen file gets the Markdown or the HTML page; cancelling writes nothing.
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

before(async () => {
  profile = await makeProfile();
  outside = path.join(profile.dir, 'disari');
  fs.mkdirSync(outside, { recursive: true });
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
