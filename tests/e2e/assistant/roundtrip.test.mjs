// The assistant bridge through the real programs: the app in its shell shares its notes once sharing is switched on
// in the settings dialog, and the tool server (`velora-crm --mcp` on the same data folder) reads them and changes
// them through the inbox, each change arriving in the app's store and answered as done, a failing tick as failed.
// Switching sharing off removes both files. Screenshots of the Claude tab at the default and the smallest window
// size, in English and Turkish. A Claude Code that hangs is stopped at the time limit.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { after, before, describe, test } from 'node:test';

import {
  frontEndMounted,
  makeProfile,
  releaseExecutable,
  repoRoot,
  setMasterPassword,
  startApp,
  unlockWith,
  waitUntil,
} from '../harness.mjs';
import { storedStoreText } from '../storedText.mjs';

const password = 'asistan-parola-7';
const fixtureStore = JSON.parse(fs.readFileSync(path.join(repoRoot, 'tests/fixtures/assistant/store.json'), 'utf8'));

let profile;
let app;
let server;
const file = (name) => path.join(profile.appDataDir, name);
const storedNotes = async () => JSON.parse(await app.execute(`return ${storedStoreText}`)).notes;
const storedFolders = async () => JSON.parse(await app.execute(`return ${storedStoreText}`)).folders;

// One tool-server process on the app's data folder, answering request lines one after another.
function startServer() {
  const child = spawn(releaseExecutable, ['--mcp'], {
    env: { PATH: process.env.PATH, HOME: profile.dir, VELORA_DATA_DIR: profile.appDataDir, VELORA_MCP_WAIT_MS: '40000' },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = new Map();
  lines.on('line', (line) => {
    const message = JSON.parse(line);
    waiting.get(message.id)?.(message);
    waiting.delete(message.id);
  });
  let next = 1;
  const request = (method, params) =>
    new Promise((resolve) => {
      const id = next++;
      waiting.set(id, resolve);
      child.stdin.write(`${JSON.stringify({ jsonrpc: '2.0', id, method, params })}\n`);
    });
  return {
    async tool(name, args) {
      const { result } = await request('tools/call', { name, arguments: args });
      return { text: result.content[0].text, isError: result.isError };
    },
    initialize: () => request('initialize', { protocolVersion: '2025-06-18', capabilities: {}, clientInfo: { name: 'e2e', version: '1' } }),
    stop() {
      child.stdin.end();
      return new Promise((resolve) => child.once('exit', resolve));
    },
  };
}

async function openClaudeTab() {
  await app.click('.rail-btn[aria-label="Settings"], .rail-btn[aria-label="Ayarlar"]');
  await app.waitFor(`document.querySelector('.settings-box')`);
  await app.click('.set-nav .set-tab:nth-child(5)');
  await app.waitFor(`document.querySelector('.claude-link')`);
}

// The answers of both clients have arrived: each row shows its pill.
const statusesShown = `document.querySelectorAll('.claude-link .cl-status').length === 2`;

before(async () => {
  profile = await makeProfile();
  // The records come from the backup file, which the store reads when local storage holds nothing yet.
  fs.mkdirSync(profile.appDataDir, { recursive: true, mode: 0o700 });
  const data = { ...fixtureStore, finance: [], bookmarks: [], vault: [], work: [] };
  fs.writeFileSync(file('data-backup.json'), JSON.stringify(data), { mode: 0o600 });
  // Claude Desktop counts as installed once its folder exists; Claude Code is not installed here.
  fs.mkdirSync(path.join(profile.env.XDG_CONFIG_HOME, 'Claude'), { recursive: true });

  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
  await setMasterPassword(app, password);
  await app.waitFor(`document.body.innerText.includes('Enter your password to continue')`);
  await unlockWith(app, password);
  assert.equal((await storedNotes()).length, fixtureStore.notes.length);
});

after(async () => {
  await server?.stop();
  await app?.stop();
  await profile?.remove();
});

describe('assistant bridge, app and tool server together', () => {
  test('the Claude tab shows both clients; sharing on publishes the share and index files', async () => {
    await openClaudeTab();
    await app.waitFor(statusesShown);
    assert.deepEqual(
      await app.execute(`return [...document.querySelectorAll('.claude-link .cl-app')].map((r) => r.innerText.replace(/\\s+/g, ' ').trim())`),
      [
        'Claude Desktop Not connected The Claude app on this computer Connect',
        'Claude Code Not installed Claude in VS Code, Cursor or the terminal Download',
      ],
    );
    await app.screenshot('assistant-claude-tab-en.png');
    assert.equal(fs.existsSync(file('paylasim.json')), false);

    await app.click('.claude-link .cl-share button');
    await waitUntil(() => fs.existsSync(file('paylasim.json')) && fs.existsSync(file('dizin.json')));
    const share = JSON.parse(fs.readFileSync(file('paylasim.json'), 'utf8'));
    assert.deepEqual(
      share.notlar.map((n) => n.baslik),
      ['Toplantı Notları', 'C#', 'Alışveriş', 'Eski klasörün notu', 'Döngüdeki not'],
    );
    const index = JSON.parse(fs.readFileSync(file('dizin.json'), 'utf8'));
    // The index names this machine's inbox folder, where the tool server looks too.
    assert.equal(index.gelen_kutusu.klasor, path.join(profile.appDataDir, 'gelen'));
    // The inbox folder appears with the first scan, at most one tick later.
    await waitUntil(() => fs.existsSync(file('gelen')), { timeoutMs: 15000 });
    await app.screenshot('assistant-sharing-on-en.png');
  });

  test('the tool server reads the shared notes', async () => {
    server = startServer();
    await server.initialize();
    const listed = await server.tool('list_notes', {});
    assert.equal(listed.isError, false);
    assert.match(listed.text, /^5 note\(s\):\n- Toplantı Notları — Müşteriler \/ Acme \(updated 2026-01-09\)/);
    const read = await server.tool('read_note', { title: 'c#' });
    assert.equal(read.isError, false);
    assert.match(read.text, /^# C#\nFolder: Projeler · Updated: 2026-01-09\n\nBakınız \[belgeler\]/);
  });

  test('create, append and tick each reach the store and are answered as done', async () => {
    const created = await server.tool('create_note', {
      title: 'Yol haritası',
      content: '- [ ] Birinci\n- [ ] İkinci',
      folder: 'Müşteriler / Yeni',
      create_folder: true,
    });
    assert.deepEqual(created, { text: 'Created the note "Yol haritası" in Velora.', isError: false });
    const note = (await storedNotes()).find((n) => n.title === 'Yol haritası');
    assert.ok(note, 'the new note is in the store');
    const folders = await storedFolders();
    const folder = folders.find((f) => f.id === note.folderId);
    assert.equal(folder.name, 'Yeni');
    assert.equal(folders.find((f) => f.id === folder.parentId).name, 'Müşteriler');
    assert.match(note.body, /data-type="taskItem" data-checked="false"><p>Birinci<\/p>/);

    const added = await server.tool('append_to_note', { title: 'yol HARİTASI', content: 'Ek satır **kalın**' });
    assert.equal(added.isError, false);
    assert.equal(added.text, 'Added to "yol HARİTASI" in Velora (a new note was created if none had that title).');
    assert.match((await storedNotes()).find((n) => n.id === note.id).body, /<p>Ek satır <strong>kalın<\/strong><\/p>$/);

    const ticked = await server.tool('check_tasks', { title: 'Yol haritası', items: ['birinci'] });
    assert.deepEqual(ticked, { text: 'Ticked the task(s) in "Yol haritası".', isError: false });
    const body = (await storedNotes()).find((n) => n.id === note.id).body;
    assert.match(body, /data-checked="true"><p>Birinci/);
    assert.match(body, /data-checked="false"><p>İkinci/);
    assert.deepEqual(fs.readdirSync(file('gelen')), []);
  });

  test('a failing tick is moved to gelen/hatali and answered with the open tasks', async () => {
    // The hint comes from the share file, which the app publishes again 1.5 s after the tick.
    await waitUntil(() => fs.readFileSync(file('paylasim.json'), 'utf8').includes('- [x] Birinci'), { timeoutMs: 15000 });
    const failed = await server.tool('check_tasks', { title: 'Yol haritası', items: ['İkinci', 'Üçüncü'] });
    assert.equal(failed.isError, true);
    assert.equal(
      failed.text,
      'Nothing changed: at least one item didn\'t exactly match a task in "Yol haritası", or the note doesn\'t exist or is locked. Open tasks in that note: İkinci.',
    );
    const markers = fs.readdirSync(file('gelen/hatali'));
    assert.equal(markers.length, 1);
    assert.match(markers[0], /^claude-\d+-\d+\.\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z\.md$/);
    assert.match((await storedNotes()).find((n) => n.title === 'Yol haritası').body, /data-checked="false"><p>İkinci/);
    await server.stop();
    server = null;
  });

  test('sharing off removes both files, also when one was already deleted by hand', async () => {
    await app.click('.claude-link .cl-share button');
    await waitUntil(() => !fs.existsSync(file('paylasim.json')) && !fs.existsSync(file('dizin.json')));
    await app.waitFor(`localStorage.getItem('velora:claude-was-on') === null`);

    await app.click('.claude-link .cl-share button');
    await waitUntil(() => fs.existsSync(file('paylasim.json')) && fs.existsSync(file('dizin.json')));
    fs.rmSync(file('paylasim.json'));
    await app.click('.claude-link .cl-share button');
    await waitUntil(() => !fs.existsSync(file('dizin.json')));
    await app.waitFor(`localStorage.getItem('velora:claude-was-on') === null`);
    assert.equal(fs.existsSync(file('gelen')), true);
  });

  test('linking Claude Desktop registers the server and turns sharing on', async () => {
    await app.click('.claude-link .cl-app[data-client="desktop"] button');
    await app.waitFor(`document.querySelector('.claude-link .cl-msg')`);
    const config = JSON.parse(fs.readFileSync(path.join(profile.env.XDG_CONFIG_HOME, 'Claude/claude_desktop_config.json'), 'utf8'));
    assert.deepEqual(config.mcpServers.velora.args, ['--mcp']);
    await waitUntil(() => fs.existsSync(file('paylasim.json')));
    await app.waitFor(`document.querySelector('.claude-link .cl-status.linked')`);
    await app.screenshot('assistant-linked-en.png');
  });

  test('screenshots in Turkish and at the smallest window size', async () => {
    await app.click('.set-nav .set-tab:nth-child(1)');
    await app.click('.set-btns .pill-btn:first-child');
    await app.click('.set-nav .set-tab:nth-child(5)');
    await app.waitFor(statusesShown);
    await app.waitFor(`document.body.innerText.includes('Paylaşım açık')`);
    await app.screenshot('assistant-claude-tab-tr.png');
    // The shell's own window, at its default size (other windows of the process are helpers without a title).
    const window = app.nativeWindows().find((w) => w.width === 1180 && w.height === 780);
    execFileSync('xdotool', ['windowsize', window.id, '900', '620']);
    await app.waitFor('window.innerWidth === 900 && window.innerHeight === 620');
    await app.screenshot('assistant-claude-tab-tr-small.png');
    const fits = await app.execute(`const box = document.querySelector('.claude-link').getBoundingClientRect();
      const pane = document.querySelector('.set-pane').getBoundingClientRect();
      return box.left >= pane.left && box.right <= pane.right + 0.5`);
    assert.equal(fits, true);
    await app.click('.set-nav .set-tab:nth-child(1)');
    await app.click('.set-btns .pill-btn:nth-child(2)');
    await app.click('.set-nav .set-tab:nth-child(5)');
    await app.waitFor(statusesShown);
    await app.screenshot('assistant-claude-tab-en-small.png');
  });

  test('a claude command that never ends is stopped after 30 s: the row says so and both buttons work again', async () => {
    // A Claude Code in its usual place that hangs on every command and notes its process id.
    const cli = path.join(profile.dir, '.local/bin/claude');
    const pids = path.join(profile.dir, 'claude-pids');
    fs.mkdirSync(path.dirname(cli), { recursive: true });
    fs.writeFileSync(cli, `#!/bin/sh\necho $$ >> '${pids}'\nexec sleep 600\n`, { mode: 0o755 });
    // The tab asks both clients again each time it is shown.
    await app.click('.set-nav .set-tab:nth-child(1)');
    await app.click('.set-nav .set-tab:nth-child(5)');
    await app.waitFor(`document.querySelector('.claude-link .cl-app[data-client="code"] .cl-status.unlinked')`);

    const started = Date.now();
    await app.click('.claude-link .cl-app[data-client="code"] button');
    await app.waitFor(`(() => {
      const [desktop, code] = ['desktop', 'code'].map((c) => document.querySelector('.claude-link .cl-app[data-client="' + c + '"] button'));
      return code.textContent === 'Connecting…' && code.disabled && desktop.disabled;
    })()`);
    await app.waitFor(
      `document.querySelector('.claude-link .pw-err')?.textContent === "Claude Code didn't finish within 30 seconds, so Velora stopped it."`,
      { timeoutMs: 90000 },
    );
    assert.ok(Date.now() - started >= 29000, 'stopped only at the time limit');
    assert.deepEqual(
      await app.execute(`return [...document.querySelectorAll('.claude-link .cl-app button')].map((b) => [b.textContent, b.disabled])`),
      [
        ['Disconnect', false],
        ['Connect', false],
      ],
    );
    // Linking stopped at the first command; the process and its group are gone.
    const runs = fs.readFileSync(pids, 'utf8').trim().split('\n').map(Number);
    assert.equal(runs.length, 1);
    assert.throws(() => process.kill(runs[0], 0), { code: 'ESRCH' });
    await app.screenshot('assistant-claude-code-timed-out-en.png');
  });
});
