// A key typed into a note in velora-crm's own web view, with 5,000 notes kept in the backup file alone (past local
// storage's 5 MiB) against the same note alone, and against a bare text area in the same page: the time from the
// moment the key is handed to xdotool (this process's clock) to the first animation frame that shows it (the page's
// Date.now(), the same clock; event.timeStamp is not used, WebKitGTK's is on another origin). And what the keys
// cost the data folder, over keys typed faster than the store's pause and then at the pause: the bytes its files
// took (from their sizes, looked at every 20 ms), the shell process's /proc/<pid>/io write_bytes (whole pages) and
// the characters of file writes the page handed the shell.
// Usage (under a display and a session bus): node bench/store_file_key/run.mjs EXECUTABLE
// STORE_FILE_KEY_KEYS changes the number of timed keys, STORE_FILE_KEY_ROUNDS the starts of each store.
// Then a note of 2 M characters of pasted pictures against one of 200 K, keys 2 a second as a user types them:
// below the pause, each key hands its change to both copies.
import { spawn } from 'node:child_process';
import fs from 'node:fs';

import { frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp, unlockWith } from '../../tests/e2e/harness.mjs';
import { manyNotes, noteId, shownNoteCount, storeText, writeBackup } from '../../tests/e2e/store/noteStore.mjs';
import { pictureBody } from '../../tests/e2e/store/pictureBody.mjs';

const [executable] = process.argv.slice(2);
const keys = Number(process.env.STORE_FILE_KEY_KEYS ?? 40);
const largeNotes = 5000;
const password = 'dosya-tus-parola-1';
const wait = { timeoutMs: 180000, intervalMs: 250 };
// The store's pause: no full write starts while keys come closer than this.
const pauseMs = 2000;
// A whole write of a large store ends several seconds after its pause began.
const wholeWriteLimitMs = 120000;
const runLimitMs = 1200000;

const startedAt = Date.now();
const progress = (step) => console.error(`store_file_key: ${((Date.now() - startedAt) / 1000).toFixed(0)} s: ${step}`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let running = null;
const watchdog = setTimeout(async () => {
  console.error(`store_file_key: still running after ${runLimitMs / 1000} s; stopping`);
  await running?.stop({ timeoutMs: 5000 }).catch(() => {});
  process.exit(1);
}, runLimitMs);

// In the page: a watch of one element (the editor or the text area) that notes, for an armed key, when the element
// first showed one more character and the first animation frame after that; and the characters of every write
// to a data-folder file handed to the shell, counted from the call's text without parsing it.
const installProbe = `
  const pk = (window.__fileKey ??= { armed: null, keys: [], fileChars: 0, fileCalls: 0 });
  if (!pk.bridgeWatched) {
    pk.bridgeWatched = true;
    window.addEventListener('velora-bridge-call', (event) => {
      const text = String(event.detail);
      if (text.slice(0, 200).includes('"cmd":"plugin:fs|write_text_file"')) {
        pk.fileChars += text.length;
        pk.fileCalls += 1;
      }
    });
  }
  const target = document.querySelector(arguments[0]);
  if (!target) return false;
  const lengthOf = () => (target.value ?? target.textContent).length;
  pk.lengthOf = lengthOf;
  const seen = () => {
    const key = pk.armed;
    if (!key || key.domAt !== null || lengthOf() <= key.length) return;
    key.domAt = Date.now();
    requestAnimationFrame(() => {
      key.frameAt = Date.now();
      pk.keys.push(key);
      if (pk.armed === key) pk.armed = null;
    });
  };
  pk.observer?.disconnect();
  pk.observer = new MutationObserver(seen);
  pk.observer.observe(target, { subtree: true, childList: true, characterData: true });
  target.addEventListener('input', seen);
  return true;`;

const armKey = `
  const pk = window.__fileKey;
  pk.armed = { id: arguments[0], length: pk.lengthOf(), domAt: null, frameAt: null };
  return true;`;

const readKey = `return window.__fileKey.keys.find((k) => k.id === arguments[0]) ?? null;`;
const readFileWrites = `return [window.__fileKey.fileChars, window.__fileKey.fileCalls];`;

// The bytes the data folder's files take, looked at every 20 ms: by inode, so that a file renamed into place adds
// nothing; a file that grew counts what it grew by, one written over counts whole.
function watchFolder(dir) {
  let files = new Map();
  let bytes = 0;
  const look = () => {
    const now = new Map();
    for (const name of fs.readdirSync(dir)) {
      let stat;
      try {
        stat = fs.statSync(`${dir}/${name}`);
      } catch {
        continue;  // renamed meanwhile
      }
      if (!stat.isFile()) continue;
      now.set(stat.ino, { size: stat.size, mtimeMs: stat.mtimeMs });
      const was = files.get(stat.ino);
      if (!was) bytes += stat.size;
      else if (stat.size > was.size) bytes += stat.size - was.size;
      else if (stat.mtimeMs !== was.mtimeMs) bytes += stat.size;
    }
    files = now;
  };
  look();
  bytes = 0;
  const timer = setInterval(look, 20);
  return {
    bytes() {
      look();
      return bytes;
    },
    stop() {
      clearInterval(timer);
    },
  };
}

const backupName = 'data-backup.json';
const journalName = 'data-journal.jsonl';

function statOf(file) {
  try {
    return fs.statSync(file);
  } catch {
    return null;
  }
}

// Resolves once the pause's whole write has ended: the backup file renamed into place (another inode than
// `inode`) and no part file left. Time alone is no measure: a large store's write ends seconds after its pause.
async function wholeWriteEnded(dir, inode) {
  const end = Date.now() + wholeWriteLimitMs;
  while (Date.now() < end) {
    const backup = statOf(`${dir}/${backupName}`);
    if (backup && backup.ino !== inode && !statOf(`${dir}/${backupName}.part`)) return;
    await sleep(50);
  }
  throw new Error(`the pause's whole write did not end within ${wholeWriteLimitMs / 1000} s`);
}

// The shell process's own writes to files, as the kernel counts them (whole pages): the data folder is all it
// writes while keys are typed.
function writeBytes(pid) {
  return Number(/write_bytes: (\d+)/.exec(fs.readFileSync(`/proc/${pid}/io`, 'utf8'))[1]);
}

// Keys through one xdotool reading its commands from standard input (a process a key would add its own start-up).
class Typist {
  constructor(app) {
    this.app = app;
    this.count = 0;
    this.xdotool = spawn('xdotool', ['-'], { stdio: ['pipe', 'ignore', 'inherit'] });
  }

  close() {
    this.xdotool.stdin.end();
  }

  // One key, timed from just before xdotool is given it to its frame; null when it never showed.
  async key() {
    const id = ++this.count;
    await this.app.execute(armKey, [id]);
    const sentAt = Date.now();
    this.xdotool.stdin.write('key x\n');
    // The first look comes late, so that no look waits in the page's queue ahead of the key.
    await sleep(200);
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      const key = await this.app.execute(readKey, [id]);
      if (key) return key.frameAt - sentAt;
      await sleep(30);
    }
    return null;
  }

  // `gapMs`: no key is sent sooner than this after the one before.
  async keys(count, gapMs = 0) {
    const laps = [];
    let lost = 0;
    for (let i = 0; i < count; i++) {
      const from = Date.now();
      const lap = await this.key();
      await sleep(Math.max(0, gapMs - (Date.now() - from)));
      if (lap === null) lost++;
      else laps.push(lap);
    }
    return { laps, lost };
  }
}

async function measure(label, notes, gapMs = 0) {
  progress(`${label}: starting`);
  const profile = await makeProfile();
  const text = storeText(notes);
  writeBackup(profile, text);
  const app = await startApp({ profile, executable, timeoutMs: 60000 });
  running = app;
  try {
    await app.waitFor(frontEndMounted, wait);
    await setMasterPassword(app, password, wait);
    await unlockWith(app, password, wait);
    await app.waitFor(`${shownNoteCount} === ${notes.length}`, wait);
    const row = `.note-item[data-note-id="${noteId(0)}"]`;
    await app.click(row);
    await app.waitFor(`document.querySelector('${row}.active') !== null && (document.querySelector('.ProseMirror')?.textContent.length ?? 0) > 100`, wait);
    if (!(await app.execute(installProbe, ['.ProseMirror']))) throw new Error(`${label}: the editor is not there`);
    await app.click('.ProseMirror');
    pressKeys(app.nativeWindows()[0], 'ctrl+End');
    const localRecords = await app.execute(`return (localStorage.getItem('velora:v1') ?? '').length`);
    const typist = new Typist(app);
    try {
      progress(`${label}: warm-up`);
      const dir = profile.appDataDir;
      await typist.keys(5);
      // The start's and the warm-up's writes are done once the warm-up's pause has written the whole text.
      await wholeWriteEnded(dir, statOf(`${dir}/${backupName}`)?.ino);
      progress(`${label}: keys into the note`);
      const [chars0, calls0] = await app.execute(readFileWrites);
      const bytes0 = writeBytes(app.pid);
      const journal0 = statOf(`${dir}/${journalName}`);
      const folder = watchFolder(dir);
      const editor = await typist.keys(keys, gapMs);
      // Read before the pause's full write can start: the last key was seen within a few hundred ms.
      const [chars1, calls1] = await app.execute(readFileWrites);
      const bytes1 = writeBytes(app.pid);
      const files1 = folder.bytes();
      const journal1 = statOf(`${dir}/${journalName}`);
      // The journal file's own growth over the keys, a check of the folder's figure: one file, no rename between.
      const journalGrowth = journal1 && journal1.ino === journal0?.ino ? journal1.size - journal0.size : null;
      await wholeWriteEnded(dir, statOf(`${dir}/${backupName}`)?.ino);
      const [chars2] = await app.execute(readFileWrites);
      const bytes2 = writeBytes(app.pid);
      const files2 = folder.bytes();
      folder.stop();

      progress(`${label}: keys into a bare text area`);
      await app.execute(`
        const area = document.createElement('textarea');
        area.id = 'bench-bare';
        area.style.cssText = 'position:fixed;left:8px;top:8px;width:300px;height:80px;z-index:99999';
        document.body.appendChild(area);
        return true;`);
      await app.click('#bench-bare');
      await app.execute(installProbe, ['#bench-bare']);
      const bare = await typist.keys(keys);
      return {
        label, notes: notes.length, chars: text.length, localRecords, editor, bare,
        typing: { files: files1, journal: journalGrowth, bytes: bytes1 - bytes0, chars: chars1 - chars0, calls: calls1 - calls0 },
        pause: { files: files2 - files1, bytes: bytes2 - bytes1, chars: chars2 - chars1 },
      };
    } finally {
      typist.close();
    }
  } finally {
    running = null;
    await app.stop();
    await profile.remove();
  }
}

const quantile = (values, q) => {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const ms = (v) => `${v.toFixed(0)} ms`;
const n = (v) => v.toLocaleString('en');
const laps = (r) => `median ${ms(quantile(r.laps, 0.5))}, p90 ${ms(quantile(r.laps, 0.9))}, worst ${ms(Math.max(...r.laps))}, ` +
  `${r.laps.filter((l) => l > 50).length} over 50 ms (${r.laps.length} keys${r.lost ? `, ${r.lost} never shown` : ''})`;

const large = manyNotes(largeNotes, 1600);
// Each store is started this many times, the two alternating, and its keys pooled: a started app's own frame timing
// moves a median by a few ms from one start to the next, as much as the difference measured.
const rounds = Number(process.env.STORE_FILE_KEY_ROUNDS ?? 2);
const runs = [];
for (let round = 0; round < rounds; round++) {
  runs.push(await measure('1 note', large.slice(0, 1)));
  runs.push(await measure(`${n(largeNotes)} notes`, large));
}

for (const r of runs) if (r.editor.laps.length < keys / 2 || r.bare.laps.length < keys / 2) throw new Error(`${r.label}: too few keys shown`);
const pooled = (label) => {
  const of = runs.filter((r) => r.label === label);
  const pool = (key) => ({ laps: of.flatMap((r) => r[key].laps), lost: of.reduce((sum, r) => sum + r[key].lost, 0) });
  const sum = (part, key) => of.reduce((total, r) => total + r[part][key], 0);
  return {
    ...of[0],
    editor: pool('editor'),
    bare: pool('bare'),
    typing: {
      files: sum('typing', 'files'),
      journal: of.some((r) => r.typing.journal === null) ? null : sum('typing', 'journal'),
      bytes: sum('typing', 'bytes'),
      chars: sum('typing', 'chars'),
      calls: sum('typing', 'calls'),
    },
    pause: { files: sum('pause', 'files'), bytes: sum('pause', 'bytes'), chars: sum('pause', 'chars') },
    medians: of.map((r) => quantile(r.editor.laps, 0.5)),
  };
};

const pictureRuns = [];
try {
  for (let round = 0; round < rounds; round++) {
    for (const [label, chars] of [['200 K picture note', 200_000], ['2 M picture note', 2_000_000]]) {
      const [first] = manyNotes(1, 10);
      pictureRuns.push(await measure(label, [{ ...first, body: pictureBody(chars) }], 500));
    }
  }
} finally {
  clearTimeout(watchdog);
}
runs.push(...pictureRuns);
for (const r of pictureRuns) if (r.editor.laps.length < keys / 2) throw new Error(`${r.label}: too few keys shown`);
const results = [pooled('1 note'), pooled(`${n(largeNotes)} notes`), pooled('200 K picture note'), pooled('2 M picture note')];
const [small, big, picture200k, picture2m] = results;
const lines = [
  'keys timed from xdotool (this process) to the first frame that shows them (the page), in velora-crm-automation under Xvfb',
  `each store started ${rounds} time(s), alternating, its keys pooled; the figures of the data folder are sums over its starts`,
];
for (const r of results) {
  lines.push(
    `${r.label} (${n(r.chars)} characters in the backup file, ${n(r.localRecords)} in local storage${r.localRecords ? '' : ': file only'}):`,
    `  key in the note: ${laps(r.editor)}; medians of its starts ${r.medians.map(ms).join(', ')}`,
    `  key in a bare text area in the same page: ${laps(r.bare)}`,
    `  data folder while typing: ${n(r.typing.files)} bytes written to its files ` +
      `(${n(Math.round(r.typing.files / r.editor.laps.length))} a key; the journal file grew ` +
      `${r.typing.journal === null ? 'in another file (renamed meanwhile)' : `${n(Math.round(r.typing.journal / r.editor.laps.length))} a key`}); ` +
      `the shell's write_bytes ${n(r.typing.bytes)} ` +
      `(whole pages); ${n(r.typing.chars)} characters of file writes handed to it in ${r.typing.calls} calls`,
    `  data folder at the pause after: ${n(r.pause.files)} bytes written to its files, write_bytes ${n(r.pause.bytes)}, ` +
      `${n(r.pause.chars)} characters handed over`,
  );
}
const ratio = quantile(big.editor.laps, 0.5) / quantile(small.editor.laps, 0.5);
const p90 = quantile(big.editor.laps, 0.9);
const bareP90 = quantile(big.bare.laps, 0.9);
const perKey = big.typing.files / big.editor.laps.length;
lines.push(
  `${big.label} against 1 note: median ratio ${ratio.toFixed(2)} (goal ≤ 1.20): ${ratio <= 1.2 ? 'met' : 'NOT met'}`,
  `${big.label}: p90 ${ms(p90)} against the bare text area's ${ms(bareP90)} + 2 ms: ${p90 <= bareP90 + 2 ? 'met' : 'NOT met'}`,
  `${big.label}: ${n(Math.round(perKey))} bytes written to the data folder a key against the changed text + 4 KiB (${n(1 + 4096)}): ` +
    `${perKey <= 1 + 4096 ? 'met' : 'NOT met'}`,
);
const pictureRatio = quantile(picture2m.editor.laps, 0.5) / quantile(picture200k.editor.laps, 0.5);
const picturePerKey = picture2m.typing.files / picture2m.editor.laps.length;
lines.push(
  `2 M picture note against the 200 K one, keys 2 a second: median ratio ${pictureRatio.toFixed(2)} (goal ≤ 1.20): ` +
    `${pictureRatio <= 1.2 ? 'met' : 'NOT met'}`,
  `2 M picture note: ${n(Math.round(picturePerKey))} bytes written to the data folder a key against the changed text + 4 KiB ` +
    `(${n(1 + 4096)}): ${picturePerKey <= 1 + 4096 ? 'met' : 'NOT met'}`,
);
console.log(lines.join('\n'));
