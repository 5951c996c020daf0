// End-to-end harness: starts the real executable with a throw-away profile and drives its web view through
// WebKit's WebDriver. Run the tests under a display and a session bus (scripts/suites/e2e-shell.sh does both).
//
//   const profile = await makeProfile();
//   const app = await startApp({ profile });
//   await app.waitFor('document.querySelector("#root").childElementCount > 0');
//   const title = await app.execute('return document.title');
//   await app.screenshot('main.png');
//   const { code } = await app.stop();

import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before } from 'node:test';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = path.resolve(repoRoot, process.env.BUILD_DIR ?? 'build');
export const releaseExecutable = path.join(buildDir, 'velora-crm');
export const automationExecutable = path.join(buildDir, 'velora-crm-automation');
export const artifactsDir = path.join(buildDir, 'e2e-artifacts');
const coresDir = path.join(artifactsDir, 'cores');
const webDriverBinary = '/usr/bin/WebKitWebDriver';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// `count` ports free now, all different: each is held until all are found, since the system may hand out a port
// just given back (the app's inspector then got the driver's port, and the driver hung talking to itself).
export async function freePorts(count) {
  const servers = [];
  try {
    for (let i = 0; i < count; i++) {
      const server = net.createServer();
      servers.push(server);
      server.listen(0, '127.0.0.1');
      await once(server, 'listening');
    }
    return servers.map((server) => server.address().port);
  } finally {
    await Promise.all(servers.map((server) => new Promise((done) => server.close(done))));
  }
}

export function requireDisplay() {
  if (!process.env.DISPLAY || !process.env.DBUS_SESSION_BUS_ADDRESS) {
    throw new Error('no display or session bus: run the suite through scripts/suites/e2e-shell.sh');
  }
}

// A fresh HOME with its own XDG folders. Addresses handed to the system handler are written, one a line, to
// profile.openedUrlsFile instead of reaching a browser.
export async function makeProfile() {
  const dir = await fs.promises.mkdtemp(path.join(os.tmpdir(), 'velora-e2e-'));
  const env = {
    HOME: dir,
    XDG_DATA_HOME: path.join(dir, 'data'),
    XDG_CONFIG_HOME: path.join(dir, 'config'),
    XDG_CACHE_HOME: path.join(dir, 'cache'),
  };
  const openedUrlsFile = path.join(dir, 'opened-urls.txt');
  const recorder = path.join(dir, 'record-url');
  await fs.promises.writeFile(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedUrlsFile}'\n`, { mode: 0o755 });
  const schemes = ['http', 'https', 'mailto', 'tel'].map((s) => `x-scheme-handler/${s}`);
  await fs.promises.mkdir(path.join(env.XDG_DATA_HOME, 'applications'), { recursive: true });
  await fs.promises.writeFile(
    path.join(env.XDG_DATA_HOME, 'applications', 'e2e-url-recorder.desktop'),
    `[Desktop Entry]\nType=Application\nName=URL recorder\nExec=${recorder} %u\nMimeType=${schemes.join(';')};\n`,
  );
  await fs.promises.mkdir(env.XDG_CONFIG_HOME, { recursive: true });
  await fs.promises.writeFile(
    path.join(env.XDG_CONFIG_HOME, 'mimeapps.list'),
    `[Default Applications]\n${schemes.map((s) => `${s}=e2e-url-recorder.desktop`).join('\n')}\n`,
  );
  return {
    dir,
    env,
    appDataDir: path.join(env.XDG_DATA_HOME, 'dev.norvik.velora'),
    openedUrlsFile,
    openedUrls() {
      return fs.existsSync(openedUrlsFile) ? fs.readFileSync(openedUrlsFile, 'utf8').split('\n').filter(Boolean) : [];
    },
    async remove() {
      // WebKit's helper processes may still be writing their caches for a moment after the app exits.
      await fs.promises.rm(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    },
  };
}

// The environment a program of the profile runs with: the test's display and bus, the profile's folders.
// The page's automatic update check must not leave the machine: the updater's HTTPS requests go through a
// proxy address on loopback where nothing listens, so they fail at once.
export const noOutsideNetwork = {
  https_proxy: 'http://127.0.0.1:9',
  HTTPS_PROXY: 'http://127.0.0.1:9',
  no_proxy: '',
  NO_PROXY: '',
};

// The test's session bus also stands in for the system bus, so the fingerprint service the app finds is the
// fake a test starts there (tests/fixtures/fprintd), never the machine's own reader.
export function profileEnv(profile, extra = {}) {
  return {
    ...process.env,
    ...profile.env,
    ...noOutsideNetwork,
    DBUS_SYSTEM_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
    NO_AT_BRIDGE: '1',
    GDK_BACKEND: 'x11',
    ...extra,
  };
}

function collect(stream) {
  const chunks = [];
  stream?.on('data', (c) => chunks.push(c));
  return () => Buffer.concat(chunks).toString('utf8');
}

// Runs a program to its end. Resolves with { code, signal, stdout, stderr }; kills it after timeoutMs.
export async function runExecutable(file, args, { env, input = '', timeoutMs = 20000 } = {}) {
  const child = spawn(file, args, { env, stdio: ['pipe', 'pipe', 'pipe'] });
  const stdout = collect(child.stdout);
  const stderr = collect(child.stderr);
  child.stdin.end(input);
  const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
  const [code, signal] = await once(child, 'exit');
  clearTimeout(timer);
  return { code, signal, stdout: stdout(), stderr: stderr(), timedOut: signal === 'SIGKILL' };
}

// Every app start of this test file, kept so that a failing test can tell how the app fared: its standard error
// and the end of its output, WebKitWebDriver's standard error, how it ended (code or signal) and, when it or one of
// its web processes dumped core, where the core is.
const starts = [];
const failureLog = process.env.VELORA_E2E_FAILURE_LOG ?? path.join(artifactsDir, 'failed-app-starts.log');

function keepStart(record) {
  const kept = { ...record, exit: null, driverExit: null, reported: false };
  starts.push(kept);
  return kept;
}

// The system names every core "core" in the crashing process's folder and replaces one already there, and the app,
// its web processes and the driver share the start's folder: each core gets a name of its own as soon as it
// appears, so one crash's core survives the next. Returns the paths kept so far (the list grows) and the watcher.
export function keepCores(dir) {
  const kept = [];
  const watcher = fs.watch(dir, (event, name) => {
    if (name !== 'core') return;
    const to = path.join(dir, `core-${kept.length + 1}`);
    try {
      // Renaming a core still being written is safe: the writer keeps its file.
      fs.renameSync(path.join(dir, 'core'), to);
      kept.push(to);
    } catch {
      // already renamed on an earlier event of the same core, or the folder is gone
    }
  });
  watcher.on('error', () => {});
  watcher.unref();
  return { kept, watcher };
}

// The cores of a start, moved out of the profile, which the test removes, into the artifacts; a core of a test
// that passed goes with its profile.
function takeCores(start) {
  start.cores.splice(0, start.cores.length, ...start.cores.map((core) => {
    if (!core.startsWith(start.startDir) || !fs.existsSync(core)) return core;
    const to = path.join(coresDir, `core-${start.pid}-${Date.now()}-${path.basename(core)}`);
    fs.mkdirSync(coresDir, { recursive: true });
    try {
      fs.renameSync(core, to);
    } catch {
      fs.copyFileSync(core, to);  // the artifacts are on another file system
      fs.rmSync(core);
    }
    return to;
  }));
  return start.cores;
}

// Which program left the core (the app or one of its web processes), read from the core's own note; a backtrace
// takes minutes on a loaded machine, so the report gives the command instead of running it.
function programOf(core) {
  const run = spawnSync('gdb', ['-nx', '-batch', '-c', core], { encoding: 'utf8', timeout: 30000 });
  const generated = /Core was generated by `([^\s']+)/.exec(run.stdout ?? '')?.[1];
  return generated && fs.existsSync(generated) ? generated : automationExecutable;
}

// The signals whose default action dumps core.
const dumpingSignals = new Set(['SIGABRT', 'SIGBUS', 'SIGFPE', 'SIGILL', 'SIGQUIT', 'SIGSEGV', 'SIGSYS', 'SIGTRAP']);

const endOf = (exit) =>
  exit ? `ended after ${exit.afterMs} ms with ${exit.signal ? `signal ${exit.signal}` : `exit status ${exit.code}`}` : 'still running';

// The kernel's lines since the start about a crash or a kill (an out-of-memory kill names its victim); other
// programs on the machine show here too, and the log may not be readable.
function kernelLinesSince(startedAt) {
  const run = spawnSync('dmesg', [], { encoding: 'utf8', timeout: 5000 });
  if (run.status !== 0) return null;
  const uptimeAtStart = Number(fs.readFileSync('/proc/uptime', 'utf8').split(' ')[0]) - (Date.now() - startedAt) / 1000;
  return run.stdout.split('\n').filter((line) => {
    const at = /^\[\s*(\d+\.\d+)\]/.exec(line);
    return at && Number(at[1]) >= uptimeAtStart && /segfault|trap|killed process|out of memory|oom|general protection/i.test(line);
  });
}

function reportOf(start, why) {
  // A crashed web process leaves its core while the app itself lives on.
  const cores = takeCores(start);
  const lines = [
    `--- app start pid ${start.pid} at ${new Date(start.startedAt).toISOString()} (${why}): ${endOf(start.exit)}`,
    `command: ${[start.executable, ...start.args].join(' ')}`,
    `WebKitWebDriver: ${endOf(start.driverExit)}`,
  ];
  for (const core of cores) lines.push(`core: ${core}\nbacktrace: gdb -batch -ex 'thread apply all bt' ${programOf(core)} ${core}`);
  const crashed = [start.exit, start.driverExit].some((exit) => dumpingSignals.has(exit?.signal));
  if (cores.length === 0 && crashed) lines.push('core: none was written');
  const kernel = kernelLinesSince(start.startedAt);
  if (kernel) lines.push('kernel log since the start (crashes and kills of any program):', kernel.join('\n') || '(none)');
  lines.push('standard error:', start.stderr().trimEnd() || '(empty)');
  // A test build writes the page's console to standard output.
  lines.push('standard output, last 40 lines:', start.stdout().trimEnd().split('\n').slice(-40).join('\n') || '(empty)');
  lines.push('WebKitWebDriver standard error:', start.driverStderr().trimEnd() || '(empty)');
  return `${lines.join('\n')}\n`;
}

// Starts that ended are reported once; one still running is reported again at each later failure.
function reportStarts(why) {
  const text = starts
    .filter((start) => !start.reported)
    .map((start) => {
      if (start.exit && start.driverExit) start.reported = true;
      return reportOf(start, why);
    })
    .join('');
  if (!text) return;
  process.stderr.write(text);
  try {
    fs.mkdirSync(path.dirname(failureLog), { recursive: true });
    fs.appendFileSync(failureLog, text);
  } catch {
    // the report on standard error is enough
  }
}

// Only inside a test file: the benchmarks drive the app through this harness too, and a hook would make them
// test files.
if (process.env.NODE_TEST_CONTEXT !== undefined || /\.test\.mjs$/.test(process.argv[1] ?? '')) {
  afterEach((t) => {
    if (!t.passed) reportStarts(`after the failed test "${t.name}"`);
  });
}
// A failure outside any test (a before hook, say) runs no afterEach.
process.on('exit', (code) => {
  if (code !== 0 || process.exitCode) reportStarts('the test file failed');
});

// A driver call that never answers (a session stuck behind a web process that hangs) fails its own test after this
// long, naming the call, instead of holding the suite until the HTTP client gives up after 300 s. A working call is
// far quicker: the driver ends a page script itself after 30 s.
const driverCallTimeoutMs = 90000;

async function driverCall(what, url, init) {
  try {
    const response = await fetch(url, { ...init, signal: AbortSignal.timeout(driverCallTimeoutMs) });
    return { response, json: await response.json() };
  } catch (error) {
    if (error?.name !== 'TimeoutError') throw error;
    throw new Error(`WebDriver ${what} did not answer within ${driverCallTimeoutMs / 1000} s`);
  }
}

class WebDriverSession {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async command(method, route, body) {
    const { response, json } = await driverCall(`${method} ${route}`, `${this.base}/session/${this.id}${route}`, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`${method} ${route}: ${json.value?.error}: ${json.value?.message}`);
    return json.value;
  }
}

async function waitForDriver(base, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    try {
      const status = await fetch(`${base}/status`);
      if (status.ok) return;
    } catch {
      // not listening yet
    }
    await sleep(50);
  }
  throw new Error('WebKitWebDriver did not start');
}

// Starts the automation-enabled executable with the profile and opens a WebDriver session on window main.
// `browserOptions` adds to the session's webkitgtk:browserOptions (for example `certificates` to trust).
export async function startApp({
  profile,
  executable = automationExecutable,
  args = [],
  env: extraEnv = {},
  browserOptions = {},
  timeoutMs = 30000,
}) {
  requireDisplay();
  const [inspectorPort, driverPort] = await freePorts(2);
  const env = profileEnv(profile, { WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}`, ...extraEnv });
  const startedAt = Date.now();
  // Each start runs in a folder of its own with core dumps allowed, so a crash leaves its core where the watcher
  // below finds it (the system writes cores into the crashing process's folder here).
  const startDir = await fs.promises.mkdtemp(path.join(profile.dir, 'start-'));
  const { kept: cores } = keepCores(startDir);
  const child = spawn('prlimit', ['--core=unlimited', '--', executable, ...args], {
    env,
    cwd: startDir,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const stdout = collect(child.stdout);
  const stderr = collect(child.stderr);
  // The driver too may dump core there: a session that ends can be the driver's end as well as the app's.
  const driver = spawn('prlimit', ['--core=unlimited', '--', webDriverBinary, `--port=${driverPort}`, '--host=local'], {
    env: process.env,
    cwd: startDir,
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const driverStderr = collect(driver.stderr);
  const record = keepStart({ executable, args, pid: child.pid, startedAt, startDir, cores, stdout, stderr, driverStderr });
  const exited = once(child, 'exit').then(([code, signal]) => {
    record.exit = { code, signal, afterMs: Date.now() - startedAt };
    return { code, signal };
  });
  once(driver, 'exit').then(([code, signal]) => {
    record.driverExit = { code, signal, afterMs: Date.now() - startedAt };
  });
  const base = `http://127.0.0.1:${driverPort}`;
  const app = new RunningApp({ child, driver, exited, stdout, stderr, startedAt, profile });
  // The app's inspector server may still be starting: retry until the session opens. A session ends with the
  // page's web process; `newSession` opens another on the same app.
  app.newSession = async () => {
    const end = Date.now() + timeoutMs;
    // The driver serves one session at a time and, on a busy machine, may not have noticed yet that the last one
    // ended with its web process ("Maximum number of active sessions"): end it on the driver's side first.
    if (app.session) {
      await fetch(`${base}/session/${app.session.id}`, { method: 'DELETE', signal: AbortSignal.timeout(10000) })
        .then((response) => response.text())
        .catch(() => {});
      app.session = null;
    }
    for (;;) {
      const { response, json } = await driverCall('POST /session', `${base}/session`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({
          capabilities: {
            alwaysMatch: {
              'webkitgtk:browserOptions': { ...browserOptions, targetAddress: `127.0.0.1:${inspectorPort}` },
            },
          },
        }),
      });
      if (response.ok) {
        app.session = new WebDriverSession(base, json.value.sessionId);
        return;
      }
      if (child.exitCode !== null || Date.now() > end) {
        throw new Error(`no WebDriver session: ${json.value?.message}\n${stderr()}`);
      }
      await sleep(100);
    }
  };
  try {
    await waitForDriver(base, timeoutMs);
    await app.newSession();
  } catch (error) {
    await app.stop();
    throw error;
  }
  return app;
}

class RunningApp {
  constructor({ child, driver, exited, stdout, stderr, startedAt, profile }) {
    Object.assign(this, { child, driver, exited, startedAt, profile });
    this.stdout = stdout;
    this.stderr = stderr;
    this.session = null;
  }

  get pid() {
    return this.child.pid;
  }

  // Runs a function body in the page (`return …` gives the result; arguments[0…] are args).
  execute(script, args = []) {
    return this.session.command('POST', '/execute/sync', { script, args });
  }

  // Runs an async function body in the page and resolves with what it returns.
  executeAsync(body, args = []) {
    const script = `const done = arguments[arguments.length - 1];
      (async () => { ${body} })(...Array.prototype.slice.call(arguments, 0, -1)).then(done, (e) => done({ __error: String(e) }));`;
    return this.session.command('POST', '/execute/async', { script, args }).then((value) => {
      if (value && value.__error) throw new Error(value.__error);
      return value;
    });
  }

  // Polls an expression in the page until it is truthy; resolves with its value.
  async waitFor(expression, { timeoutMs = 15000, intervalMs = 100 } = {}) {
    const end = Date.now() + timeoutMs;
    let last;
    while (Date.now() < end) {
      try {
        last = await this.execute(`return (${expression});`);
        if (last) return last;
      } catch (error) {
        last = error;
      }
      await sleep(intervalMs);
    }
    throw new Error(`timed out waiting for ${expression} (last: ${last})\n${await this.pageState()}`);
  }

  // What the page shows, for a failure's message: a page that never drew, a message on the lock screen and a dead
  // web process look alike from a wait. A page that does not answer within 5 s says so.
  async pageState() {
    const script = `return [location.href, document.readyState, document.querySelector('#root')?.childElementCount ?? null,
      (document.body?.innerText ?? '').replace(/\\s+/g, ' ').slice(0, 300)];`;
    let timer;
    const late = new Promise((resolve) => {
      timer = setTimeout(() => resolve(null), 5000);
    });
    try {
      const state = await Promise.race([this.execute(script), late]);
      if (!state) return 'the page did not answer within 5 s';
      const [address, readyState, rootChildren, text] = state;
      return `the page: ${address} (${readyState}, ${rootChildren} elements in #root): ${text || '(no text)'}`;
    } catch (error) {
      return `the page did not answer: ${error.message}`;
    } finally {
      clearTimeout(timer);
    }
  }

  // A PNG of the web view; with a file name it is also saved under build/e2e-artifacts/. It waits for two
  // rendered frames first: without a GPU the view's first switch to composited drawing holds frames back for
  // about a second, and a snapshot taken meanwhile shows an older page than the DOM holds.
  async screenshot(name) {
    await this.executeAsync('await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));').catch(
      () => {},  // a page held by a dialog draws nothing new anyway
    );
    const png = Buffer.from(await this.session.command('GET', '/screenshot'), 'base64');
    if (name) {
      await fs.promises.mkdir(artifactsDir, { recursive: true });
      await fs.promises.writeFile(path.join(artifactsDir, name), png);
    }
    return png;
  }

  async findElement(css) {
    const found = await this.session.command('POST', '/element', { using: 'css selector', value: css });
    return Object.values(found)[0];
  }

  // A real click through the view's input handling (a user gesture for the page). Like a user, it waits for the
  // element to be there and uncovered: a screen may still be on its way after the front end mounted (the lock
  // screen waits for the verifier's file, for one).
  async click(css, { timeoutMs = 15000 } = {}) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      try {
        const element = await this.findElement(css);
        await this.session.command('POST', `/element/${element}/click`, {});
        return;
      } catch (error) {
        const notYet = /no such element|stale element reference|element not interactable|element click intercepted/;
        if (!notYet.test(error.message) || Date.now() > end) throw error;
      }
      await sleep(100);
    }
  }

  // The app's mapped top-level windows on the display: [{ id, name, width, height }], main window first.
  nativeWindows() {
    return nativeWindowsOf(this.pid);
  }

  // The one window the app shows besides window main (a dialog), once it is there.
  async waitForDialog({ timeoutMs = 5000 } = {}) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      const dialog = this.nativeWindows().find((w) => w.name && !(w.width === 1180 && w.height === 780));
      if (dialog) return dialog;
      await sleep(50);
    }
    throw new Error('no dialog appeared');
  }

  windowHandles() {
    return this.session.command('GET', '/window/handles');
  }

  // Later execute calls run in the frame of this iframe element of the current document; null: the top frame.
  async switchToFrame(css) {
    const id = css === null ? null : await this.session.command('POST', '/element', { using: 'css selector', value: css });
    await this.session.command('POST', '/frame', { id });
  }

  switchToWindow(handle) {
    return this.session.command('POST', '/window', { handle });
  }

  // Asks the app to quit (SIGTERM goes through its event loop, like a quit) and waits for its exit.
  async stop({ signal = 'SIGTERM', timeoutMs = 15000 } = {}) {
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill(signal);
    const timer = setTimeout(() => this.child.kill('SIGKILL'), timeoutMs);
    const result = await this.exited;
    clearTimeout(timer);
    if (this.driver.exitCode === null) {
      this.driver.kill('SIGTERM');
      await once(this.driver, 'exit');
    }
    return result;
  }
}

function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

export function nativeWindowsOf(pid) {
  let ids = [];
  try {
    ids = xdotool('search', '--all', '--onlyvisible', '--pid', String(pid), '--name', '').split('\n').filter(Boolean);
  } catch {
    return [];  // xdotool exits 1 when nothing matches
  }
  return ids
    .map((id) => {
      try {
        const geometry = /Geometry: (\d+)x(\d+)/.exec(xdotool('getwindowgeometry', id));
        return { id, name: xdotool('getwindowname', id), width: Number(geometry[1]), height: Number(geometry[2]) };
      } catch {
        return null;  // the window went between the search and the question
      }
    })
    .filter((w) => w !== null && w.width > 1 && w.height > 1)
    .sort((a, b) => b.width * b.height - a.width * a.height);
}

// Real key presses into a window through the display server (as a user's keyboard), e.g. 'Escape', 'ctrl+q'.
export function pressKeys(window, ...keys) {
  xdotool('windowfocus', '--sync', window.id);
  xdotool('key', '--clearmodifiers', ...keys);
}

// Keys typed faster than a loaded machine's web process takes them can be dropped: 25 ms a key is still quick.
export function typeText(window, text) {
  xdotool('windowfocus', '--sync', window.id);
  xdotool('type', '--delay', '25', text);
}

// The page's root element has been rendered into: the front end runs.
export const frontEndMounted =
  'document.querySelector("#root") && document.querySelector("#root").childElementCount > 0';

// The first-run screen: its second field repeats the new master password.
const firstRunShown = `document.querySelector('.lock-screen .lock-input.second') !== null`;

// Sets the master password on the first-run screen (both fields, replacing what they hold) and waits for the lock
// screen to replace it. The first-run field is a lock field too: a password typed before the swap lands in it.
// `wait` is handed to each wait (for example a longer `timeoutMs` on a loaded machine).
export async function setMasterPassword(app, password, wait = {}) {
  await app.waitFor(firstRunShown, wait);
  const window = app.nativeWindows()[0];
  await app.click('.lock-screen .lock-input:not(.second)');
  pressKeys(window, 'ctrl+a');
  typeText(window, password);
  pressKeys(window, 'Tab', 'ctrl+a');
  typeText(window, password);
  pressKeys(window, 'Return');
  await app.waitFor(`!(${firstRunShown}) && document.querySelector('.lock-screen .lock-form[data-fingerprint]') !== null`, wait);
}

// Types the password into the lock screen once its field has the focus, and waits for the window's rail.
export async function unlockWith(app, password, wait = {}) {
  await app.waitFor(
    `!(${firstRunShown}) && document.activeElement !== null && document.activeElement.matches('.lock-screen .lock-input')`,
    wait,
  );
  const window = app.nativeWindows()[0];
  typeText(window, password);
  pressKeys(window, 'Return');
  await app.waitFor(`document.querySelector('.rail') !== null`, wait);
}

// One app with its own profile for the tests of a describe block: started before them, quit after them.
// Returns { app, profile }, filled once the block's tests run.
export function appForSuite(options = {}) {
  const state = { app: null, profile: null };
  before(async () => {
    state.profile = await makeProfile();
    state.app = await startApp({ profile: state.profile, ...options });
    await state.app.waitFor(frontEndMounted);
  });
  after(async () => {
    await state.app?.stop();
    await state.profile?.remove();
  });
  return state;
}

// Reads the size of a PNG from its header.
export function pngSize(png) {
  if (png.subarray(1, 4).toString('latin1') !== 'PNG') throw new Error('not a PNG');
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

// Polls a check in the test process until it gives a truthy value; resolves with that value.
export async function waitUntil(check, { timeoutMs = 10000, intervalMs = 50 } = {}) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${check}`);
    await sleep(intervalMs);
  }
}
