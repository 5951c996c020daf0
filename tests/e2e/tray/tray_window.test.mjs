// Window main and the menu-bar icon, driven from outside as a desktop would: the window's close request over X,
// a second launch, the tray host's calls over D-Bus (Activate, the menu's click events) and Ctrl+Q typed through
// XTEST. Runs under Xvfb and a private session bus (scripts/suites/e2e-tray.sh).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const exe = process.env.VELORA_EXE;
const automationExe = process.env.VELORA_AUTOMATION_EXE;
const xWindow = process.env.X_WINDOW;
const title = 'Velora CRM';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function windowState() {
  return execFileSync(xWindow, ['state', title], { encoding: 'utf8' }).trim();
}

async function waitFor(what, check, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

async function waitForWindow(state) {
  await waitFor(`window ${state}`, () => windowState() === state);
}

function busNames() {
  const out = execFileSync(
    'gdbus',
    ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus', '--method',
      'org.freedesktop.DBus.ListNames'],
    { encoding: 'utf8' },
  );
  return out.match(/org\.kde\.StatusNotifierItem-[0-9]+-[0-9]+/g) ?? [];
}

function callItem(item, path, method, ...args) {
  execFileSync('gdbus', ['call', '--session', '--dest', item, '--object-path', path, '--method', method, ...args]);
}

const activate = (item) => callItem(item, '/StatusNotifierItem', 'org.kde.StatusNotifierItem.Activate', '0', '0');
// The menu's items in order: 1 "Göster / Gizle", 2 "Çıkış".
const clickMenuItem = (item, id) =>
  callItem(item, '/MenuBar', 'com.canonical.dbusmenu.Event', String(id), 'clicked', '<0>', '0');

function menuLabels(item) {
  const out = execFileSync(
    'gdbus',
    ['call', '--session', '--dest', item, '--object-path', '/MenuBar', '--method', 'com.canonical.dbusmenu.GetLayout',
      '--', '0', '-1', '[]'],
    { encoding: 'utf8' },
  );
  return [...out.matchAll(/'label': <'([^']*)'>/g)].map((m) => m[1]);
}

function freshHome(t) {
  const home = mkdtempSync(join(tmpdir(), 'velora-tray-'));
  t.after(() => rmSync(home, { recursive: true, force: true }));
  return { ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') };
}

// One running instance with folders of its own; ends it at the end of the test if it is still running.
async function launch(t) {
  const env = freshHome(t);
  const child = spawn(exe, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  t.after(async () => {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGKILL');
      await exited;
    }
  });
  await waitForWindow('viewable');
  const item = await waitFor('the menu-bar icon on the bus', () => busNames()[0]);
  return { child, env, exited, item, stderr: () => stderr };
}

test('closing the window hides it, the process keeps running, and a second launch brings it back', async (t) => {
  const app = await launch(t);
  execFileSync(xWindow, ['close', title]);
  await waitForWindow('unmapped');
  await sleep(300);
  assert.equal(app.child.exitCode, null, 'the process is still running');

  const second = spawnSync(exe, [], { env: app.env, timeout: 20000 });
  assert.equal(second.status, 0, 'a second launch hands over and ends with 0');
  await waitForWindow('viewable');

  // A second launch while the window is visible changes nothing.
  assert.equal(spawnSync(exe, [], { env: app.env, timeout: 20000 }).status, 0);
  await sleep(300);
  assert.equal(windowState(), 'viewable');
});

test('the icon has the two menu items, and Activate and "Göster / Gizle" toggle the window', async (t) => {
  const app = await launch(t);
  assert.deepEqual(menuLabels(app.item), ['Göster / Gizle', 'Çıkış']);
  activate(app.item);
  await waitForWindow('unmapped');
  activate(app.item);
  await waitForWindow('viewable');
  clickMenuItem(app.item, 1);
  await waitForWindow('unmapped');
  clickMenuItem(app.item, 1);
  await waitForWindow('viewable');
});

for (const shown of [true, false]) {
  test(`"Çıkış" ends the process with status 0 while the window is ${shown ? 'shown' : 'hidden'}`, async (t) => {
    const app = await launch(t);
    if (!shown) {
      execFileSync(xWindow, ['close', title]);
      await waitForWindow('unmapped');
    }
    clickMenuItem(app.item, 2);
    const { code } = await app.exited;
    assert.equal(code, 0, app.stderr());
  });
}

test('Ctrl+Q ends the process with status 0', async (t) => {
  const app = await launch(t);
  execFileSync(xWindow, ['quit-key', title]);
  const { code } = await app.exited;
  assert.equal(code, 0, app.stderr());
});

// The page inside window main, reached through WebKit's WebDriver, for what only the page can tell.
async function pageSession(t, env) {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body && JSON.stringify(body),
      signal: AbortSignal.timeout(20000),
    });
    return (await response.json()).value;
  };
  let session;
  for (let tries = 0; !session && tries < 50; tries++) {
    session = await request('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: automationExe, args: [] } } },
    }).catch(() => sleep(100).then(() => undefined));
  }
  assert.ok(session?.sessionId, 'a WebDriver session on the app');
  // The next test's instance must not hand over to this one. The driver leaves the app it started running; the
  // icon's bus name carries the app's process id.
  t.after(async () => {
    await request('DELETE', `/session/${session.sessionId}`).catch(() => undefined);
    driver.kill();
    for (const name of busNames()) process.kill(Number(name.split('-')[1]), 'SIGTERM');
    await waitFor('the app to end', () => busNames().length === 0);
  });
  await waitForWindow('viewable');
  return {
    run: (script) => request('POST', `/session/${session.sessionId}/execute/sync`, { script, args: [] }),
    item: await waitFor('the menu-bar icon on the bus', () => busNames()[0]),
  };
}

test('a hidden page keeps running with its state and is not reloaded when the window comes back', async (t) => {
  const env = freshHome(t);
  const page = await pageSession(t, env);
  await page.run('window.__keptState = "still here"; setInterval(() => window.__ticks = (window.__ticks || 0) + 1, 50);');
  execFileSync(xWindow, ['close', title]);
  await waitForWindow('unmapped');
  // Hidden pages get their timers slowed down, not stopped.
  const ticksWhileHidden = await page.run('return window.__ticks');
  await sleep(2500);
  assert.ok((await page.run('return window.__ticks')) > ticksWhileHidden, 'the page runs on while hidden');

  assert.equal(spawnSync(exe, [], { env, timeout: 20000 }).status, 0);
  await waitForWindow('viewable');
  assert.equal(await page.run('return window.__keptState'), 'still here');
  activate(page.item);
  await waitForWindow('unmapped');
  activate(page.item);
  await waitForWindow('viewable');
  assert.equal(await page.run('return window.__keptState'), 'still here');
});

test('what the page stored just before Ctrl+Q is there at the next start', async (t) => {
  const env = freshHome(t);
  const first = await pageSession(t, env);
  await first.run('localStorage.setItem("quit-check", "saved before quit")');
  execFileSync(xWindow, ['quit-key', title]);
  await waitFor('the app to end', () => busNames().length === 0);
  await waitForWindow('absent');

  const second = await pageSession(t, env);
  assert.equal(await second.run('return localStorage.getItem("quit-check")'), 'saved before quit');
});
