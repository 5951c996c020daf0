// Start-up of velora-crm. On a first run (a fresh profile each run), against minimal WebKitGTK programs:
// - the time from process start to the front end's first script, beside a minimal program showing the same dist/
//   from file://, and the peak memory of all the processes of each (the program and WebKit's web and network
//   processes);
// - the time from process start to the lock screen being interactive (its password field focused and a frame
//   painted with it), beside the minimal program showing a page where React draws one focused password field.
// On later starts of a profile whose master password is set, with 1,000 and with 5,000 notes stored, beside the same
// with the first-run store: the time from process start to the lock screen being interactive (painted, then 50 ms
// without a long task) and the processor time of all the app's processes until then. Under those, the floor of the
// 1,000 notes' line: the minimal program with a data folder of its own, its page reading one small local-storage
// key and then drawing the React password field, with the 1,000 notes' text stored under another key beside the
// same with nothing else stored: what any page of the engine pays for a large value in its origin's storage.
// All are driven the same way, through WebDriver. Usage (under a display and a session bus):
//   node bench/startup.mjs VELORA_EXE MINIMAL_EXE INDEX_HTML FIELD_HTML FLOOR_HTML STORE_JSON [runs]
//     [stored-records runs]
// STORE_JSON is the 5,000 notes' store (bench/store/write_search_store.mjs); its first 1,000 notes make the other.
// FLOOR_HTML is the field page that reads the key first (bench/startup/storage.html, built).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp } from '../tests/e2e/harness.mjs';

const [veloraExe, minimalExe, indexHtml, fieldHtml, floorHtml, storeFile, runsArg, storedRunsArg] = process.argv.slice(2);
const runs = Number(runsArg ?? 5);
// The stored records' starts differ by a few per cent, less than one start differs from the next on a busy
// machine: more of them.
const storedRuns = Number(storedRunsArg ?? 7);

function descendants(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; i++) {
    const taskDir = `/proc/${all[i]}/task`;
    let tasks = [];
    try {
      tasks = fs.readdirSync(taskDir);
    } catch {
      continue;
    }
    for (const task of tasks) {
      try {
        const children = fs.readFileSync(`${taskDir}/${task}/children`, 'utf8').trim();
        if (children) all.push(...children.split(/\s+/).map(Number));
      } catch {
        // the task ended meanwhile
      }
    }
  }
  return all;
}

// VmHWM: the peak resident set of each process, in KiB.
function peakMemoryKiB(pid) {
  let total = 0;
  for (const p of descendants(pid)) {
    try {
      const match = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${p}/status`, 'utf8'));
      if (match) total += Number(match[1]);
    } catch {
      // gone
    }
  }
  return total;
}

// The main module has run once DOMContentLoaded starts: module scripts run before it.
const firstScript = `(() => { const n = performance.getEntriesByType('navigation')[0];
  return n && n.domContentLoadedEventStart > 0 && document.querySelector('#root').childElementCount > 0
    ? performance.timeOrigin + n.domContentLoadedEventStart : 0; })()`;

// Polled from the first moment the page answers: it watches the document for the focus resting on a password
// field (checked after every change of the document) and then waits for the frame painted after it (a frame
// callback, then a message, which runs once that frame is out), and after that for the page to be quiet. A field
// already focused when the probe arrives is timed from the probe, so that run counts late; `shown` tells whether a
// frame with content had been painted by then (the lock screen has text; the React field alone may not count).
const fieldInteractive = `(() => {
  // Kept on the document: the window of the initial empty page may live on into the real one.
  const w = document;
  if (location.protocol === 'about:') return 0;
  if (w.__lockReady) return w.__lockReady;
  if (!w.__lockProbe) {
    w.__lockProbe = true;
    const shown = performance.getEntriesByType('paint').length > 0;
    const focused = () => document.activeElement instanceof HTMLInputElement && document.activeElement.type === 'password';
    // Then interactive: 50 ms in which no task runs longer than 50 ms. WebKit reports no long tasks, so a chain of
    // short timers shows them as gaps; a gap ends the quiet and starts it again. Ready once the quiet has lasted.
    const quiet = (painted, late) => {
      let last = painted;
      let from = painted;
      const look = () => {
        const now = performance.now();
        if (now - last > 50 + tickMs) from = now;
        last = now;
        if (now - from < 50) return setTimeout(look, tickMs);
        const origin = performance.timeOrigin;
        w.__lockReady = { at: origin + painted, page: painted, late, shown, interactiveAt: origin + from, interactivePage: from };
      };
      setTimeout(look, tickMs);
    };
    const tickMs = 4;
    const ready = (late) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => quiet(performance.now(), late);
      channel.port2.postMessage(null);
    });
    if (focused()) ready(true);
    else {
      const observer = new MutationObserver(() => {
        if (!focused()) return;
        observer.disconnect();
        ready(false);
      });
      observer.observe(document.documentElement, { childList: true, subtree: true, attributes: true });
    }
  }
  return 0;
})()`;

async function measure(executable, args, { script = false, field = false } = {}) {
  const profile = await makeProfile();
  const app = await startApp({ profile, executable, args });
  try {
    const result = {};
    if (field) {
      const ready = await app.waitFor(fieldInteractive, { intervalMs: 5, timeoutMs: 60000 });
      result.fieldMs = ready.at - app.startedAt;
      result.pageMs = ready.page;
      result.late = ready.late;
    }
    if (script) {
      result.startMs = (await app.waitFor(firstScript, { intervalMs: 50, timeoutMs: 60000 })) - app.startedAt;
      await new Promise((resolve) => setTimeout(resolve, 1000));
      result.memoryKiB = peakMemoryKiB(app.pid);
    }
    return result;
  } finally {
    await app.stop();
    await profile.remove();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const programs = {
  velora: () => measure(veloraExe, [], { script: true, field: true }),
  minimal: () => measure(minimalExe, [indexHtml], { script: true }),
  field: () => measure(minimalExe, [fieldHtml], { field: true }),
};
const results = { velora: [], minimal: [], field: [] };
// One warm-up round fills the system's file cache for all of them; the rounds then take turns.
for (const start of Object.values(programs)) await start();
for (let i = 0; i < runs; i++) {
  for (const [name, start] of Object.entries(programs)) results[name].push(await start());
}

const of = (name, key) => median(results[name].map((r) => r[key]));
const ratio = (key) => (of('velora', key) / of('field', key)).toFixed(2);
const mib = (kib) => (kib / 1024).toFixed(1);
const late = [...results.velora, ...results.field].filter((r) => r.late).length;
console.log(`runs: ${runs} each (medians), goal: ratio <= 1.2`);
console.log(
  `start to first script: velora-crm ${of('velora', 'startMs').toFixed(0)} ms, minimal ${of('minimal', 'startMs').toFixed(0)} ms, ` +
    `ratio ${(of('velora', 'startMs') / of('minimal', 'startMs')).toFixed(2)}`,
);
console.log(
  `start to lock screen interactive (first run): velora-crm ${of('velora', 'fieldMs').toFixed(0)} ms, ` +
    `React password field ${of('field', 'fieldMs').toFixed(0)} ms, ratio ${ratio('fieldMs')}` +
    (late ? ` (${late} runs found the field focused already and count from then)` : ''),
);
// The page's own part, from the start of its navigation: what the front end's files and scripts cost, without
// the process and web-process start that dominate the line above on a loaded machine.
console.log(
  `  of which the page, navigation to interactive: velora-crm ${of('velora', 'pageMs').toFixed(0)} ms, ` +
    `React password field ${of('field', 'pageMs').toFixed(0)} ms, ratio ${ratio('pageMs')}`,
);
console.log(
  `peak memory, all processes: velora-crm ${mib(of('velora', 'memoryKiB'))} MiB, minimal ${mib(of('minimal', 'memoryKiB'))} MiB, ` +
    `ratio ${(of('velora', 'memoryKiB') / of('minimal', 'memoryKiB')).toFixed(2)}`,
);

// The lock screen with stored records: a profile whose master password is set, started again and again as a user
// starts the app each day, with 1,000 and with 5,000 notes beside the first-run store (the welcome note alone), in
// the same rounds. Each profile is made the way the app leaves one: its first start restores the records from the
// backup file into an empty local storage, the master password is set, the app's own writes end, Ctrl+Q quits.
// Where the records then live (local storage, or the backup file alone when local storage refused them) is the
// path every later start takes.
const password = 'acilis-parola-1';
const backupName = 'data-backup.json';
const lockFileName = 'app-lock.txt';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

async function until(check, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const mtimeOf = (file) => {
  try {
    return fs.statSync(file).mtimeMs;
  } catch {
    return 0;
  }
};

// User and system time of the processes, the children they have reaped included, in clock ticks.
function processorTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += Number(fields[11]) + Number(fields[12]) + Number(fields[13]) + Number(fields[14]);
    } catch {
      // gone
    }
  }
  return total;
}

// The child of this process that runs the executable (the harness starts it through prlimit, which execs it).
function childRunning(executable) {
  const program = fs.realpathSync(executable);
  for (const pid of descendants(process.pid).slice(1)) {
    try {
      if (fs.readlinkSync(`/proc/${pid}/exe`) === program) return pid;
    } catch {
      // gone, or not ours to read
    }
  }
  return null;
}

// Samples the processor time of the app and every process below it (WebKit's web and network processes) from
// before its start, so the time at any later moment can be read off, however late the page answers.
function watchProcessor(executable) {
  const samples = [];
  let app = null;
  let pids = [];
  let scanned = 0;
  const timer = setInterval(() => {
    const now = Date.now();
    app ??= childRunning(executable);
    if (app === null) return;
    // WebKit starts its processes within the first second; a rescan now and then finds them.
    if (now - scanned >= 50) {
      pids = descendants(app);
      scanned = now;
    }
    samples.push([now, processorTicks(pids)]);
  }, 10);
  return {
    stop: () => clearInterval(timer),
    // Milliseconds of processor time by the wall-clock moment `at`, between the samples around it.
    msAt(at) {
      const after = samples.findIndex(([t]) => t >= at);
      if (after <= 0) throw new Error('no processor samples around the moment asked for');
      const [t0, v0] = samples[after - 1];
      const [t1, v1] = samples[after];
      return ((v0 + ((v1 - v0) * (at - t0)) / Math.max(1, t1 - t0)) * 1000) / clockTicks;
    },
  };
}

// The probe of the first-run lines, polled every 5 ms until it is in the page and every 100 ms after: it times
// everything itself, and each poll is work for the processes whose time is measured.
async function lockScreenInteractive(app, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    let state = null;
    try {
      state = await app.execute(`return [${fieldInteractive}, document.__lockProbe === true];`);
    } catch {
      // no page yet
    }
    if (state?.[0]) return state[0];
    if (Date.now() > end) throw new Error(`the lock screen did not become interactive\n${await app.pageState()}`);
    await sleep(state?.[1] ? 100 : 5);
  }
}

// Ctrl+Q, as a user ends a session; the app must end by itself with status 0.
async function quitWithKeyboard(app) {
  pressKeys(app.nativeWindows()[0], 'ctrl+q');
  const ended = await Promise.race([app.exited, sleep(20000).then(() => null)]);
  await app.stop();
  if (!ended || ended.code !== 0) throw new Error(`Ctrl+Q did not end the app cleanly: ${JSON.stringify(ended)}`);
}

// Where the records are, as the next start finds them: local storage's `velora:v1` (with the backup file, once
// written, holding the same notes), or the backup file alone (no `velora:v1`, which the app removes once the file
// holds what local storage refused). Resolves with the place and the notes kept there.
async function recordsPath(app, store) {
  const [inLocal, journal, lock] = await app.execute(
    `const text = localStorage.getItem('velora:v1');
     return [text === null ? null : JSON.parse(text).notes.length, localStorage.getItem('velora:v1:journal'),
       localStorage.getItem('velora:lock')];`,
  );
  const file = path.join(store.profile.appDataDir, backupName);
  const inFile = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')).notes.length : null;
  const where =
    journal !== null || lock === null
      ? null
      : inLocal !== null && (inFile === null || inFile === inLocal)
        ? { path: 'local storage', notes: inLocal }
        : inLocal === null && inFile !== null
          ? { path: 'backup file', notes: inFile }
          : null;
  if (where === null) {
    throw new Error(
      `${store.name}: the records are not where a start finds them (velora:v1 ${inLocal} notes, journal ` +
        `${journal !== null}, password ${lock !== null}, backup file ${inFile} notes)`,
    );
  }
  return where;
}

async function makeStoredProfile(store) {
  const { text } = store;
  const profile = await makeProfile();
  store.profile = profile;
  const file = path.join(profile.appDataDir, backupName);
  const seeded = 946684800;
  if (text !== null) {
    await fs.promises.mkdir(profile.appDataDir, { recursive: true, mode: 0o700 });
    await fs.promises.writeFile(file, text, { mode: 0o600 });
    // Dated back, so that the app's own write of the file shows.
    fs.utimesSync(file, seeded, seeded);
  }
  const app = await startApp({ profile, executable: veloraExe, timeoutMs: 60000 });
  try {
    const wait = { timeoutMs: 60000 };
    await app.waitFor(frontEndMounted, wait);
    await setMasterPassword(app, password, wait);
    await until(() => fs.existsSync(path.join(profile.appDataDir, lockFileName)), 'the password file');
    if (text !== null) await until(() => mtimeOf(file) > seeded * 1000, 'the app to write the backup file', 60000);
    // Local storage holds the records (or, having refused them, none), no journal, and the password's verifier.
    // The records are those of the file less what the start's Trash purge removed: notes deleted over 30 days ago.
    const purgedBefore = Date.now() - 30 * 24 * 60 * 60 * 1000;
    const kept =
      text === null
        ? store.notes
        : JSON.parse(text).notes.filter((n) => !(n.deleted && n.deletedAt && n.deletedAt < purgedBefore)).length;
    await app.waitFor(
      `(() => { const t = localStorage.getItem('velora:v1');
        return localStorage.getItem('velora:lock') !== null && localStorage.getItem('velora:v1:journal') === null &&
          (t === null ? ${text !== null} : JSON.parse(t).notes.length === ${kept}); })()`,
      wait,
    );
    await recordsPath(app, store);
    await quitWithKeyboard(app);
  } catch (error) {
    await app.stop();
    throw error;
  }
}

// One start of a stored profile: to the lock screen being interactive, then the start's own save (the backup file
// is written once the records are open), then Ctrl+Q, so that the next start finds the profile as a user's.
async function storedStart(store) {
  const file = path.join(store.profile.appDataDir, backupName);
  const before = mtimeOf(file);
  const processor = watchProcessor(veloraExe);
  let app = null;
  try {
    app = await startApp({ profile: store.profile, executable: veloraExe, timeoutMs: 60000 });
    const ready = await lockScreenInteractive(app);
    const result = {
      ms: ready.interactiveAt - app.startedAt,
      paintedMs: ready.at - app.startedAt,
      cpuMs: processor.msAt(ready.interactiveAt),
      // A field focused before the probe came is late only if a frame was out by then: else the first is timed.
      late: ready.late && ready.shown,
    };
    processor.stop();
    const lockScreen = await app.execute(
      `return document.querySelector('.lock-screen .lock-form') !== null &&
         document.querySelector('.lock-input.second') === null;`,
    );
    if (!lockScreen) throw new Error(`${store.name}: the start did not show the lock screen\n${await app.pageState()}`);
    await until(() => mtimeOf(file) > before, `${store.name}: the start's save of the backup file`);
    // The first start after the profile was made empties the trash of notes deleted long ago; from then on every
    // start finds the same.
    const where = await recordsPath(app, store);
    if (store.kept && (where.path !== store.kept.path || where.notes !== store.kept.notes)) {
      throw new Error(`${store.name}: one start left ${JSON.stringify(store.kept)}, the next ${JSON.stringify(where)}`);
    }
    store.kept = where;
    await quitWithKeyboard(app);
    app = null;
    return result;
  } finally {
    processor.stop();
    await app?.stop();
  }
}

const storeText = fs.readFileSync(storeFile, 'utf8');
const fullStore = JSON.parse(storeText);
const stores = [
  { name: 'first-run', label: 'first-run store', notes: 1, text: null },
  {
    name: 'thousand',
    label: '1,000 notes',
    notes: 1000,
    text: JSON.stringify({ ...fullStore, notes: fullStore.notes.slice(0, 1000) }),
  },
  {
    name: 'large',
    label: `${fullStore.notes.length.toLocaleString('en')} notes`,
    notes: fullStore.notes.length,
    text: storeText,
  },
];
const storedResults = Object.fromEntries(stores.map((store) => [store.name, []]));
try {
  for (const store of stores) await makeStoredProfile(store);
  // A warm-up start of each, then rounds that take turns.
  for (const store of stores) await storedStart(store);
  for (let i = 0; i < storedRuns; i++) {
    for (const store of stores) storedResults[store.name].push(await storedStart(store));
  }
} finally {
  for (const store of stores) await store.profile?.remove();
}

const storedOf = (name, key) => median(storedResults[name].map((r) => r[key]));
const chars = (text) => `${(text.length / 1e6).toFixed(2)} M characters`;
const lateOf = (name) => storedResults[name].filter((r) => r.late).length;
const storedLate = stores.filter((s) => lateOf(s.name) > 0).map((s) => `${lateOf(s.name)} of ${s.label}`);
console.log(
  `lock screen with stored records (password set, the same profile started again; baseline: the first-run store), ` +
    `${storedRuns} starts each (medians)` +
    (storedLate.length ? ` (runs that found the lock screen painted already and count from then: ${storedLate.join(', ')})` : ''),
);
for (const store of stores) {
  const size = store.text === null ? 'the welcome note' : `${store.notes} notes made, ${chars(store.text)}`;
  const kept = store.kept.notes === store.notes ? '' : `, ${store.kept.notes} kept once the app emptied the trash`;
  const where =
    store.kept.path === 'local storage' ? 'local storage' : `the backup file ${backupName} alone (local storage refused them)`;
  console.log(`  ${store.label} (${size}${kept}): the records live in ${where}`);
}
console.log(
  `  painted with the field focused: first-run ${storedOf('first-run', 'paintedMs').toFixed(0)} ms, ` +
    stores.slice(1).map((s) => `${s.label} ${storedOf(s.name, 'paintedMs').toFixed(0)} ms`).join(', '),
);
for (const store of stores.slice(1)) {
  for (const [key, what] of [
    ['ms', 'start to lock screen interactive (painted, then 50 ms without a task over 50 ms)'],
    ['cpuMs', 'processor time of the app, web and network processes to then (user+sys)'],
  ]) {
    const value = storedOf(store.name, key);
    const baseline = storedOf('first-run', key);
    const ratio = value / baseline;
    console.log(
      `${what}, ${store.label}: ${value.toFixed(0)} ms, first-run store ${baseline.toFixed(0)} ms, ratio ` +
        `${ratio.toFixed(2)} (goal <= 1.05: ${ratio <= 1.05 ? 'met' : 'NOT met'})`,
    );
  }
}

// The floor: the minimal program keeping its website data in a folder of the profile, as the shell keeps its own in
// webdata/, and a page that reads the password's verifier (the one key the lock screen reads before it draws) and
// then draws the React password field. One profile holds the verifier alone, the other the verifier and the 1,000
// notes' text under velora:v1; each is filled by a start of its own that stores them through the page and ends
// cleanly, and every timed start checks afterwards that the page found what was stored.
const verifier = 'q3Jc0v8bXbqkP4mZ2yE1r9hTn6sWdA5uLfGiKoV7xQw=';
const floorStores = [
  { name: 'small', label: 'the small key alone', big: null },
  { name: 'big', label: `with ${chars(stores[1].text)} under velora:v1`, big: stores[1].text },
];
const floorArgs = (store) => [floorHtml, path.join(store.profile.dir, 'webdata')];

async function makeFloorProfile(store) {
  store.profile = await makeProfile();
  const app = await startApp({ profile: store.profile, executable: minimalExe, args: floorArgs(store), timeoutMs: 60000 });
  try {
    await app.waitFor(`document.querySelector('input[type=password]') !== null`, { timeoutMs: 60000 });
    await app.execute(
      `localStorage.setItem('velora:lock', arguments[0]);
       if (arguments[1] !== null) localStorage.setItem('velora:v1', arguments[1]);`,
      [verifier, store.big],
    );
  } catch (error) {
    await app.stop();
    throw error;
  }
  // SIGTERM ends the program's main loop: a clean exit, which keeps what the network process has yet to commit.
  const ended = await app.stop();
  if (ended.code !== 0) throw new Error(`floor, ${store.label}: the filling start did not end cleanly: ${JSON.stringify(ended)}`);
  const file = path.join(store.profile.dir, 'webdata', 'localstorage', 'file__0.localstorage');
  if (!fs.existsSync(file)) throw new Error(`floor, ${store.label}: no local storage file ${file} after the filling start`);
}

async function floorStart(store) {
  const processor = watchProcessor(minimalExe);
  let app = null;
  try {
    app = await startApp({ profile: store.profile, executable: minimalExe, args: floorArgs(store), timeoutMs: 60000 });
    const ready = await lockScreenInteractive(app);
    const result = {
      ms: ready.interactiveAt - app.startedAt,
      cpuMs: processor.msAt(ready.interactiveAt),
      late: ready.late && ready.shown,
    };
    processor.stop();
    const [lock, bigLength, read, readMs] = await app.execute(
      `const big = localStorage.getItem('velora:v1');
       return [localStorage.getItem('velora:lock'), big === null ? null : big.length,
         document.querySelector('input[type=password]').dataset.set, window.__firstReadMs];`,
    );
    result.readMs = readMs;
    const expected = store.big === null ? null : store.big.length;
    if (lock !== verifier || bigLength !== expected || read !== 'true') {
      throw new Error(
        `floor, ${store.label}: the page found velora:lock ${JSON.stringify(lock)}, velora:v1 of ${bigLength} ` +
          `characters (stored ${expected}), read before drawing ${read}`,
      );
    }
    return result;
  } finally {
    processor.stop();
    await app?.stop();
  }
}

const floorResults = Object.fromEntries(floorStores.map((store) => [store.name, []]));
try {
  for (const store of floorStores) await makeFloorProfile(store);
  // The first start after the filling one also folds the storage's journal into its database: a warm-up of each.
  for (const store of floorStores) await floorStart(store);
  for (let i = 0; i < storedRuns; i++) {
    for (const store of floorStores) floorResults[store.name].push(await floorStart(store));
  }
} finally {
  for (const store of floorStores) await store.profile?.remove();
}
const floorOf = (name, key) => median(floorResults[name].map((r) => r[key]));
const floorLate = floorStores.reduce((n, s) => n + floorResults[s.name].filter((r) => r.late).length, 0);
const [floorMs, floorBaseMs] = [floorOf('big', 'ms'), floorOf('small', 'ms')];
const [floorCpu, floorBaseCpu] = [floorOf('big', 'cpuMs'), floorOf('small', 'cpuMs')];
console.log(
  `floor: a minimal WebKitGTK page reading one small key, ${floorStores[1].label} against ${floorStores[0].label}, ` +
    `${storedRuns} starts each (medians)` +
    (floorLate ? ` (${floorLate} runs found the field painted already and count from then)` : '') +
    `: start to interactive ${floorMs.toFixed(0)} ms against ${floorBaseMs.toFixed(0)} ms, ratio ` +
    `${(floorMs / floorBaseMs).toFixed(2)}; processor time ${floorCpu.toFixed(0)} ms against ${floorBaseCpu.toFixed(0)} ms, ` +
    `ratio ${(floorCpu / floorBaseCpu).toFixed(2)}`,
);
// The page's one read on its own (the engine fetches the origin's storage at its first access, in that call); the
// page's clock counts whole milliseconds.
console.log(
  `  of which the page's first local-storage read: ${floorOf('big', 'readMs').toFixed(0)} ms against ` +
    `${floorOf('small', 'readMs').toFixed(0)} ms`,
);
