// The official MCP TypeScript SDK talks to the real executable over stdio: the server must be a well-formed peer.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { dayNumber, executable, root, serverEnv, sharingFolder, today } from './support.mjs';

const require = createRequire(join(root, 'ui/package.json'));
const sdk = (path) => import(pathToFileURL(require.resolve(`@modelcontextprotocol/sdk/${path}`)).href);
const { Client } = await sdk('client/index.js');
const { StdioClientTransport } = await sdk('client/stdio.js');

let folder;
let client;
let stderr = '';

async function connect(dataDir, waitMs) {
  const transport = new StdioClientTransport({ command: executable, args: ['--mcp'], env: serverEnv(dataDir, waitMs), stderr: 'pipe' });
  transport.stderr?.on('data', (chunk) => { stderr += chunk; });
  const c = new Client({ name: 'velora-e2e', version: '1.0.0' });
  await c.connect(transport);
  return c;
}

// Stands in for the desktop app: takes each settled inbox item, applying it (delete) or failing it (move to hatali).
function desktopApp(dataDir, decide) {
  const inbox = join(dataDir, 'gelen');
  const taken = [];
  const timer = setInterval(() => {
    for (const name of readdirSync(inbox)) {
      if (!name.endsWith('.md')) continue;
      const path = join(inbox, name);
      const text = readFileSync(path, 'utf8');
      taken.push({ name, text });
      if (decide(text) === 'apply') {
        rmSync(path);
      } else {
        mkdirSync(join(inbox, 'hatali'), { recursive: true });
        renameSync(path, join(inbox, 'hatali', `${name.slice(0, -3)}.2026-01-10T13-05-48-123Z.md`));
      }
    }
  }, 40);
  return { taken, stop: () => clearInterval(timer) };
}

before(async () => {
  assert.ok(existsSync(executable), `build the executable first: ${executable}`);
  folder = sharingFolder();
  client = await connect(folder.dir, 5000);
});

after(async () => {
  await client?.close();
  folder?.remove();
  assert.equal(stderr, '', 'the server never writes to standard error');
});

const text = (result) => {
  assert.equal(result.content.length, 1);
  assert.equal(result.content[0].type, 'text');
  return result.content[0].text;
};

test('initialize reports the server and its instructions', () => {
  assert.deepEqual(client.getServerVersion(), { name: 'velora', version: '0.6.2' });
  assert.deepEqual(client.getServerCapabilities(), { tools: {} });
  assert.match(client.getInstructions(), /^Velora is the user's local notes app/);
});

test('tools/list gives the seven tools in catalogue order', async () => {
  const { tools, nextCursor } = await client.listTools();
  assert.equal(nextCursor, undefined);
  assert.deepEqual(tools.map((t) => t.name),
    ['list_notes', 'search_notes', 'read_note', 'create_note', 'append_to_note', 'check_tasks', 'upcoming_renewals']);
  assert.deepEqual(tools.find((t) => t.name === 'check_tasks').inputSchema.required, ['title', 'items']);
});

test('read tools answer from the share file', async () => {
  const list = await client.callTool({ name: 'list_notes', arguments: { folder: 'acme' } });
  assert.equal(text(list), '1 note(s):\n- Toplantı Notları — Müşteriler / Acme (updated 2026-01-09)');
  assert.equal(list.isError, false);

  const search = await client.callTool({ name: 'search_notes', arguments: { query: 'ISTANBUL' } });
  assert.equal(text(search), [
    '2 match(es):',
    '- Toplantı Notları — Müşteriler / Acme (updated 2026-01-09)',
    '  …m - [ ] Teklifi gönder - [x] Sözleşmeyi oku - [ ] İstanbul ofisini ara',
    '- Proje Planı 2026 — Projeler (updated 2025-12-30)',
    '  Yeni yılın planı: web sitesi yenileme, İstanbul etkinliği ve bülten.',
  ].join('\n'));

  const read = await client.callTool({ name: 'read_note', arguments: { title: 'toplanti notlari' } });
  assert.match(text(read), /^# Toplantı Notları\nFolder: Müşteriler \/ Acme · Updated: 2026-01-09\n\n## Gündem/);

  const missing = await client.callTool({ name: 'read_note', arguments: { title: 'proje' } });
  assert.equal(text(missing), 'No note titled "proje". Did you mean: Proje Planı 2026?');
  assert.equal(missing.isError, true);

  const renewals = await client.callTool({ name: 'upcoming_renewals', arguments: { days: 3650 } });
  const overdue = today() - dayNumber('2001-03-01');
  assert.equal(text(renewals).split('\n').slice(1, 2).join(),
    `- acme.com.tr — Domain · Registrar A — 2001-03-01 (${overdue} day(s) OVERDUE)`);
});

test('write tools hand an inbox item to the app and report its outcome', async () => {
  const app = desktopApp(folder.dir, (item) => (item.startsWith('isaretle: ') && item.includes('- Yok')) ? 'fail' : 'apply');
  try {
    const created = await client.callTool({ name: 'create_note', arguments: { title: 'Plan', content: 'x', folder: 'İş / 2026', create_folder: true } });
    assert.equal(text(created), 'Created the note "Plan" in Velora.');
    const appended = await client.callTool({ name: 'append_to_note', arguments: { title: 'Alışveriş', content: 'klasör: değil\n- [ ] Çay' } });
    assert.equal(text(appended), 'Added to "Alışveriş" in Velora (a new note was created if none had that title).');
    const ticked = await client.callTool({ name: 'check_tasks', arguments: { title: 'Alışveriş', items: ['Süt al'] } });
    assert.equal(text(ticked), 'Ticked the task(s) in "Alışveriş".');
    const failed = await client.callTool({ name: 'check_tasks', arguments: { title: 'Alışveriş', items: ['Yok'] } });
    assert.equal(text(failed), 'Nothing changed: at least one item didn\'t exactly match a task in "Alışveriş", or the note doesn\'t exist or is locked. Open tasks in that note: Süt al; Ekmek.');
    assert.equal(failed.isError, true);
  } finally {
    app.stop();
  }
  assert.deepEqual(app.taken.map((t) => t.text), [
    'klasor: İş / 2026\nyeni-klasor: evet\n\n# Plan\n\nx\n',
    'ekle: Alışveriş\n\n\u200bklasör: değil\n- [ ] Çay\n',
    'isaretle: Alışveriş\n- Süt al\n',
    'isaretle: Alışveriş\n- Yok\n',
  ]);
  for (const { name } of app.taken) assert.match(name, new RegExp(`^claude-\\d+-\\d+\\.md$`));
});

// The client encodes half a surrogate pair as a lone \ud800 escape: the call must be answered, not left to the
// client's own timeout, and the reply names the title the app stores.
test('lone surrogates and a NUL reach the app as U+FFFD and the reply names that title', async () => {
  const app = desktopApp(folder.dir, () => 'apply');
  try {
    const cases = [
      [{ title: 'a\ud800b', content: 'x\udc00' }, 'a\ufffdb', '\n# a\ufffdb\n\nx\ufffd\n'],
      [{ title: 'a\udfffb', content: '\ud83d' }, 'a\ufffdb', '\n# a\ufffdb\n\n\ufffd\n'],
      [{ title: 'a\u0000b', content: 'x' }, 'a\ufffdb', '\n# a\u0000b\n\nx\n'],
    ];
    for (const [args, title, item] of cases) {
      const created = await client.callTool({ name: 'create_note', arguments: args }, undefined, { timeout: 20000 });
      assert.equal(text(created), `Created the note "${title}" in Velora.`);
      assert.equal(app.taken.at(-1).text, item);
    }
  } finally {
    app.stop();
  }
});

test('a write the app does not take stays queued in the inbox', async () => {
  const quick = await connect(folder.dir, 300);
  try {
    const queued = await quick.callTool({ name: 'create_note', arguments: { title: 'Sonra', content: 'y' } });
    assert.equal(text(queued), 'Queued: Velora doesn\'t seem to be running, so this is waiting in its inbox and will be applied as soon as Velora is open.');
    assert.equal(queued.isError, false);
    const waiting = readdirSync(join(folder.dir, 'gelen')).filter((n) => n.endsWith('.md'));
    assert.equal(waiting.length, 1);
    assert.equal(readFileSync(join(folder.dir, 'gelen', waiting[0]), 'utf8'), '\n# Sonra\n\ny\n');
  } finally {
    await quick.close();
  }
});

test('without sharing every tool refuses', async () => {
  const empty = sharingFolder();
  rmSync(join(empty.dir, 'paylasim.json'));
  rmSync(join(empty.dir, 'dizin.json'));
  const other = await connect(empty.dir, 0);
  try {
    for (const name of ['list_notes', 'create_note']) {
      const reply = await other.callTool({ name, arguments: { title: 'T', content: 'x' } });
      assert.match(text(reply), /^Velora isn't sharing with Claude right now\./);
      assert.equal(reply.isError, true);
    }
    assert.deepEqual(readdirSync(join(empty.dir, 'gelen')), []);
  } finally {
    await other.close();
    empty.remove();
  }
});
