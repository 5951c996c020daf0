// The command bridge through the running app: window.__VELORA__.invoke in the page of window main, the file
// service's round trips and refusals, the dialogs (driven with xdotool), the opener, start at login and the
// native commands.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { once } from 'node:events';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';

import { automationExecutable, makeProfile, nativeWindowsOf, startApp } from '../harness.mjs';

const run = promisify(execFile);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let profile;
let app;
let appData;
let outside;

// Calls the bridge in the page; a rejection comes back with its type, so a plain-text rejection shows as one.
function invoke(cmd, args) {
  return app.executeAsync(
    `try { return { ok: true, value: await window.__VELORA__.invoke(arguments[0], arguments[1]) }; }
     catch (e) { return { ok: false, type: typeof e, error: e instanceof Error ? 'Error: ' + e.message : e }; }`,
    [cmd, args],
  );
}

async function value(cmd, args) {
  const reply = await invoke(cmd, args);
  assert.equal(reply.ok, true, `${cmd} ${JSON.stringify(args)} failed: ${reply.error}`);
  return reply.value ?? null;
}

// Every file below `dir` with its content (links as their target), for "nothing changed" checks.
function snapshot(dir, skip = new Set()) {
  const out = {};
  const walk = (at) => {
    for (const entry of fs.readdirSync(at, { withFileTypes: true })) {
      const full = path.join(at, entry.name);
      const rel = path.relative(dir, full);
      if (skip.has(rel)) continue;
      if (entry.isSymbolicLink()) out[rel] = `-> ${fs.readlinkSync(full)}`;
      else if (entry.isDirectory()) {
        out[rel] = '<dir>';
        walk(full);
      } else out[rel] = fs.readFileSync(full, 'utf8');
    }
  };
  if (fs.existsSync(dir)) walk(dir);
  return out;
}

async function xdo(...args) {
  const { stdout } = await run('xdotool', args, { env: process.env });
  return stdout.trim();
}

// The first window with this title (a dialog, or window main itself).
async function dialogWindow(title) {
  for (let i = 0; i < 100; i += 1) {
    try {
      const id = (await xdo('search', '--name', `^${title}$`)).split('\n')[0];
      if (id) return id;
    } catch {
      // not shown yet: xdotool exits 1 when nothing matches
    }
    await sleep(100);
  }
  throw new Error(`no dialog titled ${title}`);
}

// Polls until `probe` answers true (or something truthy), for at most `ms`.
async function until(probe, what, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    try {
      if (await probe()) return;
    } catch {
      // not there yet
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// A dialog found by title may not be viewable yet on a loaded machine: focus it once it takes the focus.
async function focusWindow(id) {
  await until(async () => {
    await xdo('windowfocus', '--sync', id);
    return (await xdo('getwindowfocus')) === id;
  }, `focus of window ${id}`);
}

async function pressIn(title, ...keys) {
  const id = await dialogWindow(title);
  await focusWindow(id);
  for (const key of keys) {
    if (key.type) await xdo('type', '--delay', '25', key.type);
    else await xdo('key', '--clearmodifiers', key);
  }
}

before(async () => {
  // The usual umask: the records must be private without any help from it.
  process.umask(0o022);
  profile = await makeProfile();
  // The desktop's Documents folder, under the name a Turkish desktop gives it.
  fs.mkdirSync(path.join(profile.dir, 'Belgeler'));
  fs.writeFileSync(path.join(profile.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Belgeler"\n');
  appData = profile.appDataDir;
  outside = path.join(profile.dir, 'outside');
  fs.mkdirSync(path.join(appData, 'gelen'), { recursive: true });
  fs.chmodSync(appData, 0o755);  // as an older start left it
  fs.mkdirSync(outside, { recursive: true });
  fs.writeFileSync(path.join(outside, 'secret.txt'), 'secret');
  fs.writeFileSync(path.join(appData, 'gelen', '.gizli.md'), 'hidden');
  fs.writeFileSync(path.join(appData, 'gelen', 'bekleyen.md'), '# Bekleyen\n');
  fs.writeFileSync(path.join(appData, 'gelen', 'kalan.md'), '# Kalan\n');
  fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(appData, 'gelen', 'disari.md'));
  fs.symlinkSync(outside, path.join(appData, 'gelen', 'disari-klasor'));
  app = await startApp({ profile });
  await app.waitFor('window.__VELORA__ && typeof window.__VELORA__.invoke === "function"');
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

describe('page bridge', () => {
  test('is installed frozen in the top frame of the app page', async () => {
    const shape = await app.execute(`return {
      origin: location.origin,
      frozen: Object.isFrozen(window.__VELORA__),
      replaced: (() => { try { window.__VELORA__ = null; } catch {} return window.__VELORA__ !== null; })(),
    };`);
    assert.deepEqual(shape, { origin: 'velora://localhost', frozen: true, replaced: true });
  });

  test('answers the version and the native commands', async () => {
    assert.equal(await value('plugin:app|version', {}), '0.6.2');
    assert.equal(await value('biometric_auth', { reason: 'Kilidi aç' }), false);
    assert.equal(await value('set_tray_tooltip', { text: 'örnek.com: 3 gün' }), null);
    assert.equal(await value('mcp_command', {}), fs.realpathSync(automationExecutable));
  });
});

describe('file service', () => {
  test('round trips of the backup, share publishing and the inbox', async () => {
    await value('plugin:fs|mkdir', { path: '.', recursive: true });
    await value('plugin:fs|mkdir', { path: 'gelen/hatali', recursive: true });
    const backup = JSON.stringify({ notes: [{ id: 'n-welcome', title: 'Hoş geldin' }], domains: [] });
    await value('plugin:fs|write_text_file', { path: 'data-backup.json', data: backup });
    assert.equal(fs.readFileSync(path.join(appData, 'data-backup.json'), 'utf8'), backup);
    assert.equal(await value('plugin:fs|read_text_file', { path: 'data-backup.json' }), backup);

    await value('plugin:fs|write_text_file', { path: 'paylasim.json.tmp', data: '{"notlar":[]}' });
    await value('plugin:fs|rename', { oldPath: 'paylasim.json.tmp', newPath: 'paylasim.json' });
    assert.equal(fs.readFileSync(path.join(appData, 'paylasim.json'), 'utf8'), '{"notlar":[]}');
    assert.equal(fs.existsSync(path.join(appData, 'paylasim.json.tmp')), false);

    const names = (await value('plugin:fs|read_dir', { path: 'gelen' })).map((e) => [e.name, e.isFile, e.isDirectory]);
    assert.deepEqual(names, [
      ['.gizli.md', true, false],
      ['bekleyen.md', true, false],
      ['disari-klasor', false, false],
      ['disari.md', false, false],
      ['hatali', false, true],
      ['kalan.md', true, false],
    ]);
    const stat = await value('plugin:fs|stat', { path: 'gelen/bekleyen.md' });
    assert.equal(stat.isFile, true);
    assert.equal(stat.size, 11);
    assert.ok(Math.abs(stat.mtime - fs.statSync(path.join(appData, 'gelen', 'bekleyen.md')).mtimeMs) < 1000);
    assert.equal(await value('plugin:fs|read_text_file', { path: 'gelen/bekleyen.md' }), '# Bekleyen\n');

    await value('plugin:fs|rename', { oldPath: 'gelen/bekleyen.md', newPath: 'gelen/hatali/bekleyen.md' });
    assert.ok(fs.existsSync(path.join(appData, 'gelen', 'hatali', 'bekleyen.md')));
    await value('plugin:fs|remove', { path: 'paylasim.json' });
    assert.equal(fs.existsSync(path.join(appData, 'paylasim.json')), false);
  });

  // Answers of a mebibyte or more (a backup file's records, a long journal) come by a fetch from the app's origin.
  test('large answers arrive whole, and their address is no one else\'s to fetch', async () => {
    const read = await app.executeAsync(`
      const invoke = window.__VELORA__.invoke;
      const body = '<p>' + 'Çalışma notu ğüşiöç — '.repeat(70000) + '</p>';
      const records = { notes: [{ id: 'n-uzun', title: 'Uzun', body }], domains: [] };
      const text = JSON.stringify(records);
      await invoke('plugin:fs|write_text_file', { path: 'data-backup.json', data: text });
      const asRecords = await invoke('plugin:fs|read_text_file', { path: 'data-backup.json', records: true });
      const asText = await invoke('plugin:fs|read_text_file', { path: 'data-backup.json' });
      const status = (address) => fetch(address).then((r) => r.status, (e) => String(e));
      const joined = {};
      for (const address of asRecords.parts) {
        for (const [name, value] of Object.entries(await (await fetch(address)).json())) {
          if (name in joined) joined[name].push(...value);
          else joined[name] = value;
        }
      }
      return {
        bytes: new TextEncoder().encode(text).length,
        parts: asRecords.parts.length,
        records: JSON.stringify(joined) === text,
        tag: typeof asRecords.tag === 'string' && asRecords.tag.length > 0,
        text: asText === text,
        guessed: await status('/.velora-reply/' + '0'.repeat(32)),
        again: await status(asRecords.parts[0]),
      };`);
    assert.ok(read.bytes > 2 * 1024 * 1024, `${read.bytes} bytes`);
    assert.ok(read.parts >= 2, `${read.parts} parts`);
    assert.equal(read.records, true);
    assert.notEqual(read.again, 200);
    assert.equal(read.tag, true);
    assert.equal(read.text, true);
    assert.notEqual(read.guessed, 200);
  });

  test('two writes to one file in flight end with one whole text', async () => {
    const texts = await app.executeAsync(`
      const a = 'a'.repeat(400000), b = 'b'.repeat(300000);
      await Promise.all([
        window.__VELORA__.invoke('plugin:fs|write_text_file', { path: 'data-backup.json', data: a }),
        window.__VELORA__.invoke('plugin:fs|write_text_file', { path: 'data-backup.json', data: b }),
      ]);
      return [a.length, b.length];`);
    const written = fs.readFileSync(path.join(appData, 'data-backup.json'), 'utf8');
    assert.ok(written === 'a'.repeat(texts[0]) || written === 'b'.repeat(texts[1]), `${written.length} bytes`);
    assert.deepEqual(fs.readdirSync(appData).filter((n) => n.startsWith('.data-backup')), []);
  });
});

describe('private records', () => {
  const mode = (p) => fs.statSync(p).mode & 0o777;

  test('the data folder and the storage are the user\'s alone, and so is every file the page writes', async () => {
    assert.equal(mode(appData), 0o700);
    assert.equal(mode(path.join(appData, 'webdata')), 0o700);
    await value('plugin:fs|mkdir', { path: 'gelen/hatali', recursive: true });
    await value('plugin:fs|write_text_file', { path: 'data-backup.json', data: '{"notes":[]}' });
    await value('plugin:fs|write_text_file', { path: 'paylasim.json.tmp', data: '{"notlar":[]}' });
    assert.equal(mode(path.join(appData, 'gelen', 'hatali')), 0o700);
    assert.equal(mode(path.join(appData, 'data-backup.json')), 0o600);
    assert.equal(mode(path.join(appData, 'paylasim.json.tmp')), 0o600);
    fs.rmSync(path.join(appData, 'paylasim.json.tmp'));
  });

  // The page appends to the backup's part file alone of the files it writes here; a part file planted as a second
  // name of a file outside is never written through, and one planted open to others is the user's after an append.
  test('appending reaches the part file only, never through a second name, and leaves it private', async () => {
    const append = (file) => invoke('plugin:fs|write_text_file', { path: file, data: 'x', append: true });
    for (const file of ['data-backup.json', 'app-lock.txt', 'data-unusable.json', 'paylasim.json.tmp', 'dizin.json.tmp']) {
      assert.deepEqual(await append(file), { ok: false, type: 'string', error: `forbidden path: ${file}` });
    }
    const part = path.join(appData, 'data-backup.json.part');
    fs.linkSync(path.join(outside, 'secret.txt'), part);
    try {
      assert.deepEqual(await append('data-backup.json.part'), {
        ok: false, type: 'string', error: 'cannot write data-backup.json.part: the file has another name (a hard link)',
      });
      assert.equal(fs.readFileSync(path.join(outside, 'secret.txt'), 'utf8'), 'secret');
    } finally {
      fs.rmSync(part);
    }
    fs.writeFileSync(part, '{"notes":', { mode: 0o644 });
    fs.chmodSync(part, 0o644);
    assert.deepEqual(await append('data-backup.json.part'), { ok: true, value: null });
    assert.equal(fs.readFileSync(part, 'utf8'), '{"notes":x');
    assert.equal(mode(part), 0o600);
    fs.rmSync(part);
  });
});

describe('files that would block', () => {
  test('a FIFO in the inbox is refused at once and the shell goes on answering', async () => {
    const fifo = path.join(appData, 'gelen', 'boru.md');
    await run('mkfifo', [fifo]);
    try {
      const reply = await invoke('plugin:fs|read_text_file', { path: 'gelen/boru.md' });
      // The page hears the file's name in the data folder, never where that folder is on the disk.
      assert.deepEqual(reply, { ok: false, type: 'string', error: 'not a plain file: gelen/boru.md' });
      assert.equal(await value('plugin:app|version', {}), '0.6.2');
    } finally {
      fs.rmSync(fifo);
    }
  });
});

describe('refusals', () => {
  const secret = () => path.join(outside, 'secret.txt');
  const cases = [
    ['outside the folder', 'plugin:fs|read_text_file', () => ({ path: secret() }), /^forbidden path: /],
    ['write outside', 'plugin:fs|write_text_file', () => ({ path: secret(), data: 'x' }), /^forbidden path: /],
    ['a system file', 'plugin:fs|read_text_file', () => ({ path: '/etc/passwd' }), /^forbidden path: \/etc\/passwd$/],
    ['".." in the path', 'plugin:fs|remove', () => ({ path: 'gelen/../paylasim.json' }), /\("\.\." is not allowed\)$/],
    ['".." reaching out', 'plugin:fs|read_text_file', () => ({ path: '../../outside/secret.txt' }), /\("\.\." is not allowed\)$/],
    ['a link in gelen pointing out', 'plugin:fs|read_text_file', () => ({ path: 'gelen/disari.md' }), /^not a plain file: gelen\/disari\.md$/],
    ['removing the link', 'plugin:fs|remove', () => ({ path: 'gelen/disari.md' }), /^not a plain file: gelen\/disari\.md$/],
    ['writing through a folder link', 'plugin:fs|write_text_file', () => ({ path: 'gelen/disari-klasor/yeni.md', data: 'x' }), /^forbidden path: /],
    ['a dot file in gelen', 'plugin:fs|stat', () => ({ path: 'gelen/.gizli.md' }), /^forbidden path: gelen\/\.gizli\.md$/],
    ['reading a dot file', 'plugin:fs|read_text_file', () => ({ path: 'gelen/.gizli.md' }), /^forbidden path: /],
    ['listing the folder itself', 'plugin:fs|read_dir', () => ({ path: '.' }), /^forbidden path: \.$/],
    ['renaming out of the two folders', 'plugin:fs|rename', () => ({ oldPath: 'gelen/kalan.md', newPath: 'kalan.md' }), /^forbidden path: /],
    ['a NUL in the path', 'plugin:fs|read_text_file', () => ({ path: 'data-backup.json\u0000.txt' }), /^invalid path: /],
    ['open_url with file:', 'plugin:opener|open_url', () => ({ url: `file://${secret()}` }), /^forbidden URL: file:/],
    ['open_url with javascript:', 'plugin:opener|open_url', () => ({ url: 'javascript:alert(1)' }), /^forbidden URL: /],
    ['open_url with data:', 'plugin:opener|open_url', () => ({ url: 'data:text/html,<b>x</b>' }), /^forbidden URL: /],
    ['a wrong argument type', 'plugin:fs|write_text_file', () => ({ path: 'data-backup.json', data: 42 }),
      /^invalid args `data` for command `plugin:fs\|write_text_file`: expected a text, found a number$/],
    ['a missing key', 'biometric_auth', () => ({}),
      /^invalid args `reason` for command `biometric_auth`: command biometric_auth missing required key reason$/],
    ['a number as reason', 'biometric_auth', () => ({ reason: 42 }), /^invalid args `reason` for command `biometric_auth`: /],
    ['arguments that are no object', 'claude_desktop', () => ['status'], /the arguments are not a JSON object$/],
    ['an unknown command', 'biometric_Auth', () => ({ reason: 'x' }), /^Command biometric_Auth not found$/],
    ['a granted command nothing calls', 'plugin:menu|new', () => ({}), /^Command plugin:menu\|new not found$/],
    ['a command outside the grant', 'plugin:window|close', () => ({}), /^Command plugin:window\|close not allowed by the command grant$/],
  ];

  test('each is refused with a plain text and nothing on disk changes', async () => {
    const skip = new Set(['webdata', 'data-backup.json']);
    const before = { app: snapshot(appData, skip), outside: snapshot(outside) };
    for (const [label, cmd, args, expected] of cases) {
      const reply = await invoke(cmd, args());
      assert.equal(reply.ok, false, `${label}: answered ${JSON.stringify(reply.value)}`);
      assert.equal(reply.type, 'string', `${label}: rejected with ${reply.type}`);
      assert.match(reply.error, expected, label);
    }
    assert.deepEqual({ app: snapshot(appData, skip), outside: snapshot(outside) }, before);
    assert.deepEqual(profile.openedUrls(), []);
  });

  test('a value that cannot be serialised is refused in the page, not left pending', async () => {
    const reply = await app.executeAsync(`
      const args = {}; args.self = args;
      try { await window.__VELORA__.invoke('plugin:app|version', args); return 'answered'; }
      catch (e) { return typeof e; }`);
    assert.equal(reply, 'string');
  });
});

describe('other origins', () => {
  let server;
  let hits = 0;
  let origin;

  before(async () => {
    server = http.createServer((req, res) => {
      hits += 1;
      res.end('<!doctype html><title>other</title><p>other origin</p>');
    });
    server.listen(0, '127.0.0.1');
    await once(server, 'listening');
    origin = `http://127.0.0.1:${server.address().port}`;
  });
  after(() => server.close());

  test('window main never navigates to another origin, nor loads one in a frame', async () => {
    await app.execute(`location.href = arguments[0] + '/page';`, [origin]);
    await app.execute(`const f = document.createElement('iframe'); f.id = 'probe'; f.src = arguments[0] + '/frame';
      document.body.appendChild(f);`, [origin]);
    await sleep(1500);
    assert.equal(await app.execute('return location.origin;'), 'velora://localhost');
    assert.equal(hits, 0);
    assert.equal(await value('plugin:app|version', {}), '0.6.2');
  });

  // The one page besides the app's own that window main may show is a blank document. It gets neither the
  // bridge object nor a handler to post a message to.
  test('a page that is not the app origin has nothing to call', async () => {
    await app.execute(`location.href = 'about:blank';`);
    await app.waitFor(`location.href === 'about:blank'`);
    try {
      const reach = await app.execute(`const handlers = window.webkit && window.webkit.messageHandlers;
        return { shim: typeof window.__VELORA__, handler: typeof (handlers && handlers.velora) };`);
      assert.deepEqual(reach, { shim: 'undefined', handler: 'undefined' });
    } finally {
      await app.execute(`location.href = 'velora://localhost/';`);
      await app.waitFor('window.__VELORA__ && location.origin === "velora://localhost"');
    }
  });
});

// The app speaks English on this desktop, and the save dialog with it.
describe('dialogs', () => {
  test('save: the chosen file is returned and may then be written, also a second time', async () => {
    const chosen = path.join(outside, 'velora-yedek.json');
    const pending = invoke('plugin:dialog|save', { defaultPath: 'velora-yedek.json', filters: [{ name: 'JSON', extensions: ['json'] }] });
    await pressIn('Save', 'ctrl+a', { type: chosen }, 'Return');
    assert.deepEqual(await pending, { ok: true, value: chosen });
    await value('plugin:fs|write_text_file', { path: chosen, data: '{"notes":[]}' });
    await value('plugin:fs|write_text_file', { path: chosen, data: '{"notes":[1]}' });
    assert.equal(fs.readFileSync(chosen, 'utf8'), '{"notes":[1]}');
    // A file next to it was not picked.
    const other = await invoke('plugin:fs|write_text_file', { path: path.join(outside, 'baska.json'), data: 'x' });
    assert.equal(other.ok, false);
  });

  test('save: a bare name opens in the Documents folder, and the new file is private', async () => {
    const pending = invoke('plugin:dialog|save', { defaultPath: 'velora-yedek.json', filters: [{ name: 'JSON', extensions: ['json'] }] });
    await pressIn('Save', 'Return');
    const chosen = path.join(profile.dir, 'Belgeler', 'velora-yedek.json');
    assert.deepEqual(await pending, { ok: true, value: chosen });
    await value('plugin:fs|write_text_file', { path: chosen, data: '{"notes":[]}' });
    assert.equal(fs.statSync(chosen).mode & 0o777, 0o600);
  });

  test('save: filters of the wrong shape are refused before any dialog shows', async () => {
    for (const filters of [[{ name: { tr: 'JSON' }, extensions: ['json'] }], [{ name: 'JSON', extensions: 'json' }], [7]]) {
      const reply = await invoke('plugin:dialog|save', { defaultPath: 'x.json', filters });
      assert.equal(reply.ok, false, JSON.stringify(filters));
      assert.equal(reply.type, 'string');
      assert.match(reply.error, /^invalid args `filters` for command `plugin:dialog\|save`: /);
    }
  });

  test('save: cancelling answers null', async () => {
    const pending = invoke('plugin:dialog|save', { defaultPath: 'not.md' });
    await pressIn('Save', 'Escape');
    assert.deepEqual(await pending, { ok: true, value: null });
  });

  test('message: the pressed button\'s label comes back', async () => {
    const question = {
      message: 'Yeni sürüm 9.9.9 hazır. Şimdi güncellensin mi?', title: 'Güncelleme mevcut', kind: 'info',
      okLabel: 'Güncelle', cancelLabel: 'Sonra',
    };
    let pending = invoke('plugin:dialog|message', question);
    await pressIn('Güncelleme mevcut', 'Return');
    assert.deepEqual(await pending, { ok: true, value: 'Güncelle' });

    pending = invoke('plugin:dialog|message', question);
    await pressIn('Güncelleme mevcut', 'Escape');
    assert.deepEqual(await pending, { ok: true, value: 'Sonra' });

    pending = invoke('plugin:dialog|message', { message: 'En güncel sürümü kullanıyorsun.', title: 'Güncelleme', kind: 'info' });
    await pressIn('Güncelleme', 'Return');
    assert.deepEqual(await pending, { ok: true, value: 'OK' });
  });
});

describe('opener and start at login', () => {
  test('http, https, mailto and tel go to the default handler', async () => {
    for (const url of ['https://example.com/yol?a=1', 'HTTP://EXAMPLE.COM/', 'mailto:ekip@example.com', 'tel:+905551112233']) {
      await value('plugin:opener|open_url', { url });
    }
    for (let i = 0; i < 50 && profile.openedUrls().length < 4; i += 1) await sleep(100);
    assert.deepEqual(profile.openedUrls().sort(), [
      'http://EXAMPLE.COM/', 'https://example.com/yol?a=1', 'mailto:ekip@example.com', 'tel:+905551112233',
    ]);
  });

  test('the autostart entry starts the executable without arguments', async () => {
    const entry = path.join(profile.env.XDG_CONFIG_HOME, 'autostart', 'dev.norvik.velora.desktop');
    assert.equal(await value('plugin:autostart|is_enabled', {}), false);
    await value('plugin:autostart|enable', {});
    assert.equal(await value('plugin:autostart|is_enabled', {}), true);
    const text = fs.readFileSync(entry, 'utf8');
    assert.match(text, /^\[Desktop Entry\]\nType=Application\n/);
    assert.ok(text.includes(`\nExec="${fs.realpathSync(automationExecutable)}"\n`), text);
    await value('plugin:autostart|disable', {});
    assert.equal(fs.existsSync(entry), false);
    assert.equal(await value('plugin:autostart|is_enabled', {}), false);
  });
});

describe('window', () => {
  test('pressing and dragging on a drag region moves window main', async () => {
    await app.execute(`const region = document.createElement('div');
      region.setAttribute('data-drag-region', '');
      region.style.cssText = 'position:fixed;left:0;top:0;width:400px;height:60px;z-index:2147483647';
      document.body.appendChild(region);`);
    const id = await dialogWindow('Velora CRM');
    const position = async () => {
      const [, x, y] = /Position: (-?\d+),(-?\d+)/.exec(await xdo('getwindowgeometry', id));
      return { x: Number(x), y: Number(y) };
    };
    // A dialog of an earlier test may still be closing over the window on a loaded machine.
    await until(() => nativeWindowsOf(app.pid).filter((w) => w.name !== '').length === 1, 'window main alone on screen');
    await focusWindow(id);
    const start = await position();
    await xdo('mousemove', String(start.x + 200), String(start.y + 30));
    await sleep(100);
    await xdo('mousedown', '1');
    await sleep(200);
    for (let i = 1; i <= 10; i += 1) {
      await xdo('mousemove', String(start.x + 200 + i * 10), String(start.y + 30 + i * 5));
      await sleep(30);
    }
    await xdo('mouseup', '1');
    // A loaded display server moves the window some time after the last motion: wait for the place, then check it.
    const target = { x: start.x + 100, y: start.y + 50 };
    await until(async () => JSON.stringify(await position()) === JSON.stringify(target), 'the window at the pointer\'s end', 5000)
      .catch(() => {});
    assert.deepEqual(await position(), target);
  });
});

// Last: the restart replaces the running image, so the WebDriver session ends with it.
describe('process control', () => {
  const webProcesses = (pid) =>
    fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((p) => {
      try {
        const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
        return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1] === String(pid) &&
          fs.readlinkSync(`/proc/${p}/exe`).endsWith('/WebKitWebProcess');
      } catch {
        return false; // gone, or a zombie of the previous image
      }
    });

  test('restart starts the executable afresh in the same process', async () => {
    const before = webProcesses(app.pid);
    assert.equal(before.length, 1);
    await app.execute(`window.__VELORA__.invoke('plugin:process|restart'); return null;`).catch(() => {});
    let after = [];
    for (let i = 0; i < 100; i += 1) {
      after = webProcesses(app.pid);
      if (after.length === 1 && after[0] !== before[0]) break;
      await sleep(100);
    }
    assert.equal(app.child.exitCode, null);
    assert.equal(after.length, 1);
    assert.notEqual(after[0], before[0]);
    // The old image ended through the page's own exit request, not the shell's wait running out.
    assert.ok(app.stderr().includes('quit: the page made its writes and asked to exit'), app.stderr());
  });
});
