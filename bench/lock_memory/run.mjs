// Memory at the lock screen as the stored records grow. Each start is measured 1.5 s after its lock screen is ready
// (a password field focused and a frame painted with it): the proportional set size (PSS, /proc/<pid>/smaps_rollup)
// of the program and every process below it (WebKit's web and network processes), and of the program's own
// process. velora-crm with a profile holding 1,000, 5,000 and 12,000 notes (master password set, the records kept
// where the app's own first start put them), beside a first run (a fresh profile each start) and beside a minimal
// WebKitGTK program showing a React password field, in the same rounds. Goals: all processes <= 1.4 x the minimal
// program at every store size; the shell's process at 12,000 notes <= the first run's + 3 x the backup file's size.
// Usage (under a display and a session bus): node bench/lock_memory/run.mjs VELORA_EXE MINIMAL_EXE FIELD_HTML
//   STORES_DIR [runs]
import fs from 'node:fs';
import path from 'node:path';

import { frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp } from '../../tests/e2e/harness.mjs';

const [veloraExe, minimalExe, fieldHtml, storesDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg ?? 3);
const settleMs = 1500;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (kib) => (kib / 1024).toFixed(1);

function descendants(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; i++) {
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${all[i]}/task`);
    } catch {
      continue;
    }
    for (const task of tasks) {
      try {
        const children = fs.readFileSync(`/proc/${all[i]}/task/${task}/children`, 'utf8').trim();
        if (children) all.push(...children.split(/\s+/).map(Number));
      } catch {
        // the task ended meanwhile
      }
    }
  }
  return all;
}

function pssKiB(pid) {
  try {
    const match = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0; // gone
  }
}

// Ready once a password field has the focus and a frame with it has been painted; the page's clock is the
// machine's, as this process's is.
const lockReady = `(() => {
  const d = document;
  if (location.protocol === 'about:') return 0;
  if (d.__lockMemoryReady) return d.__lockMemoryReady;
  const field = d.activeElement;
  if (!(field instanceof HTMLInputElement && field.type === 'password') || d.__lockMemoryProbe) return 0;
  d.__lockMemoryProbe = true;
  requestAnimationFrame(() => setTimeout(() => { d.__lockMemoryReady = Date.now(); }, 0));
  return 0;
})()`;

async function measuredStart(executable, profile, args = []) {
  const app = await startApp({ profile, executable, args, timeoutMs: 60000 });
  try {
    const readyAt = await app.waitFor(lockReady, { intervalMs: 20, timeoutMs: 60000 });
    await sleep(Math.max(0, readyAt + settleMs - Date.now()));
    const pids = descendants(app.pid);
    const shell = pssKiB(app.pid);
    const all = pids.reduce((sum, pid) => sum + pssKiB(pid), 0);
    return { app, shell, all, processes: pids.length };
  } catch (error) {
    await app.stop();
    throw error;
  }
}

// Ctrl+Q, as a user ends a session, so the next start finds the profile as a user's; a start that does not end
// by itself is stopped.
async function quit(app) {
  pressKeys(app.nativeWindows()[0], 'ctrl+q');
  const ended = await Promise.race([app.exited, sleep(30000).then(() => null)]);
  await app.stop();
  if (!ended || ended.code !== 0) throw new Error(`Ctrl+Q did not end the app cleanly: ${JSON.stringify(ended)}`);
}

const password = 'bellek-parola-1';

// The profile as the app leaves one: its first start restores the backup file, the master password is set, the
// app's own writes end, Ctrl+Q.
async function makeStoredProfile(store) {
  const profile = await makeProfile();
  store.profile = profile;
  const file = path.join(profile.appDataDir, 'data-backup.json');
  await fs.promises.mkdir(profile.appDataDir, { recursive: true, mode: 0o700 });
  await fs.promises.writeFile(file, store.text, { mode: 0o600 });
  const seeded = 946684800;
  fs.utimesSync(file, seeded, seeded);
  const app = await startApp({ profile, executable: veloraExe, timeoutMs: 60000 });
  try {
    const wait = { timeoutMs: 120000 };
    await app.waitFor(frontEndMounted, wait);
    await setMasterPassword(app, password, wait);
    await app.waitFor(
      `localStorage.getItem('velora:lock') !== null && localStorage.getItem('velora:v1:journal') === null`,
      wait,
    );
    const end = Date.now() + 120000;
    while (fs.statSync(file).mtimeMs <= seeded * 1000) {
      if (Date.now() > end) throw new Error(`${store.label}: the app did not write its backup file`);
      await sleep(100);
    }
    await quit(app);
  } catch (error) {
    await app.stop();
    throw error;
  }
  store.bytes = fs.statSync(file).size;
}

const stores = [1000, 5000, 12000].map((notes) => ({
  notes,
  label: `${notes.toLocaleString('en')} notes`,
  text: fs.readFileSync(path.join(storesDir, `notes-${notes}.json`), 'utf8'),
  results: [],
}));
const firstRun = [];
const minimal = [];

try {
  for (const store of stores) await makeStoredProfile(store);
  for (let i = 0; i < runs; i++) {
    {
      const profile = await makeProfile();
      const start = await measuredStart(minimalExe, profile, [fieldHtml]);
      await start.app.stop();
      await profile.remove();
      minimal.push(start);
    }
    {
      const profile = await makeProfile();
      const start = await measuredStart(veloraExe, profile);
      await start.app.stop();
      await profile.remove();
      firstRun.push(start);
    }
    for (const store of stores) {
      const start = await measuredStart(veloraExe, store.profile);
      store.where = await start.app.execute(`return localStorage.getItem('velora:v1') === null ? 'the backup file alone' : 'local storage';`);
      await quit(start.app);
      store.results.push(start);
    }
  }
} finally {
  for (const store of stores) await store.profile?.remove();
}

const of = (results, key) => median(results.map((r) => r[key]));
const minimalAll = of(minimal, 'all');
const firstShell = of(firstRun, 'shell');
console.log(`PSS ${settleMs / 1000} s after the lock screen is ready, ${runs} starts each (medians)`);
console.log(`  minimal WebKitGTK program with a React password field: all processes ${mib(minimalAll)} MiB`);
console.log(
  `  velora-crm, first run: all processes ${mib(of(firstRun, 'all'))} MiB, ratio ${(of(firstRun, 'all') / minimalAll).toFixed(2)}; ` +
    `shell process ${mib(firstShell)} MiB`,
);
for (const store of stores) {
  const all = of(store.results, 'all');
  const shell = of(store.results, 'shell');
  const ratio = all / minimalAll;
  const shellGoal = firstShell + (3 * store.bytes) / 1024;
  console.log(
    `  velora-crm, ${store.label} (backup file ${(store.bytes / 1e6).toFixed(1)} MB, records read from ${store.where}): ` +
      `all processes ${mib(all)} MiB, ratio ${ratio.toFixed(2)} (goal <= 1.4: ${ratio <= 1.4 ? 'met' : 'NOT met'}); ` +
      `shell process ${mib(shell)} MiB against the first run's + 3 x the backup file, ${mib(shellGoal)} MiB ` +
      `(${shell <= shellGoal ? 'met' : 'NOT met'})`,
  );
}
