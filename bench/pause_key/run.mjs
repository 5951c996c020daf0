// The first key press after a pause in typing, in velora-crm's own web view: the store writes its whole text at
// the pause (the backup timer, 1.5 s after the last change), and a key pressed then waits for that write. For a
// store of 2,000 notes and, as the baseline, the same store with 1 note, each restored from the backup file by a
// fresh profile's first start: a note is opened and each key is pressed at last change + 1,500 ms + an offset,
// swept so that keys land before, during and after the write, however the write is cut into tasks. A key is timed
// from just before xdotool is given it to the first animation frame whose DOM shows the new character, and is
// itself the next pause's last change. A few pauses left without a key show what the write costs the page.
// Usage (under a display and a session bus): node bench/pause_key/run.mjs EXECUTABLE STORES_MODULE
// PAUSE_KEY_OFFSETS (comma-separated ms) and PAUSE_KEY_ROUNDS (keys per offset) change the sweep.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp, unlockWith } from '../../tests/e2e/harness.mjs';
import { armKey, installProbe, readSince, storedRecords, watchGaps } from './probe.mjs';

const [executable, storesModule] = process.argv.slice(2);
const { pauseKeyStores } = await import(pathToFileURL(path.resolve(storesModule)).href);

// The store's pause (fullWritePauseMs in recordStore.ts): the full write starts when it runs out.
const pauseMs = 2000;
const frameMs = 1000 / 60;
const goalFrames = 2;
// Dense where the write starts, then sparser up to where its last piece (the backup file's answer) has come.
const offsets = (process.env.PAUSE_KEY_OFFSETS ?? '-40,-20,0,10,20,35,50,70,95,125,160,200,280,380,500,650')
  .split(',')
  .map(Number);
const rounds = Number(process.env.PAUSE_KEY_ROUNDS ?? 3);
const quietPauses = 3;
// How long after the pause mark a pause left alone is watched: the write with its file answer, and a margin.
const watchAfterMs = 1000;
const password = 'duraklama-parola-1';
// The whole run ends by itself: past this the app is stopped and the run fails.
const runLimitMs = 270000;

const startedAt = Date.now();
const progress = (step) => console.error(`store_pause_key: ${((Date.now() - startedAt) / 1000).toFixed(0)} s: ${step}`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until a wall-clock moment: a timer to just before it, then a spin, so the key leaves within a millisecond.
async function until(moment) {
  const ahead = moment - Date.now() - 3;
  if (ahead > 0) await sleep(ahead);
  while (Date.now() < moment) {
    // spin
  }
}

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  const mid = s.length >> 1;
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
};
const worst = (values) => Math.max(...values);
const n = (v) => v.toLocaleString('en');
const ms = (v) => `${v.toFixed(0)} ms`;
const signed = (v) => `${v >= 0 ? '+' : '−'}${Math.abs(v).toFixed(0)}`;
const frames = (v) => `${v >= 0 ? '+' : '−'}${Math.abs(v / frameMs).toFixed(1)}`;

let running = null;
const watchdog = setTimeout(async () => {
  console.error(`store_pause_key: still running after ${runLimitMs / 1000} s; stopping`);
  await running?.stop({ timeoutMs: 5000 }).catch(() => {});
  process.exit(1);
}, runLimitMs);

// Keys go through one xdotool that reads its commands from standard input: a fresh process for each key would add
// 30–150 ms of its own start-up on a busy machine, noise that the page has no part in.
class Typist {
  constructor(app) {
    this.app = app;
    this.count = 0;
    this.exited = null;
    this.xdotool = spawn('xdotool', ['-'], { stdio: ['pipe', 'ignore', 'inherit'] });
    this.xdotool.on('exit', (code, signal) => {
      this.exited = { code, signal };
    });
  }

  close() {
    this.xdotool.stdin.end();
  }

  // Arms the page's watch for the next key; returns its number.
  async arm() {
    const id = ++this.count;
    await this.app.execute(armKey, [id]);
    return id;
  }

  // The key itself, as a keyboard gives it (XTest through the display server to the focused window); the time is
  // taken just before xdotool is given the key.
  send() {
    if (this.exited) throw new Error(`xdotool ended (${JSON.stringify(this.exited)})`);
    const sentAt = Date.now();
    this.xdotool.stdin.write('key x\n');
    return sentAt;
  }

  // Waits for the armed key's frame and for its change in local storage (the journal entry written after the key
  // reached the page); gives them with the writes of the store text since `since`. The first look comes late, so
  // that no look waits in the page's queue ahead of the key.
  async landed(id, sentAt, since = sentAt) {
    await sleep(300);
    const end = Date.now() + 6000;
    while (Date.now() < end) {
      const seen = await this.app.execute(readSince, [since]);
      const key = seen.keys.find((k) => k.id === id);
      const journal = key && seen.journal.find((w) => w.ok && w.start >= key.keydownAt);
      if (key && journal) return { key, journal, writes: seen.writes };
      await sleep(40);
    }
    return null;
  }

  // A key typed now and not timed; gives the moment its change reached local storage.
  async change() {
    const id = await this.arm();
    const seen = await this.landed(id, this.send());
    if (!seen) throw new Error('a key typed into the note never reached the page or local storage');
    return seen.journal.end;
  }
}

// A fresh profile whose app-data folder holds the store as its backup file: the first start finds local storage
// empty and restores from the file.
async function profileWith(storeText) {
  const profile = await makeProfile();
  await fs.promises.mkdir(profile.appDataDir, { recursive: true, mode: 0o700 });
  await fs.promises.writeFile(path.join(profile.appDataDir, 'data-backup.json'), storeText, { mode: 0o600 });
  return profile;
}

// Starts the app on the store, sets the master password, unlocks, checks that local storage really holds the
// restored records, opens the note from the list and puts the cursor at the end of its body.
async function openNote(app, label, storeText, expectedNotes, noteId) {
  const wait = { timeoutMs: 60000 };
  await app.waitFor(frontEndMounted, wait);
  await setMasterPassword(app, password, wait);
  await unlockWith(app, password, wait);
  const stored = await app
    .waitFor(`(() => { const r = (() => { ${storedRecords} })(); return r && r.notes === ${expectedNotes} ? r : null; })()`, {
      timeoutMs: 60000,
      intervalMs: 250,
    })
    .catch(async (error) => {
      const found = await app.execute(storedRecords).catch(() => null);
      throw new Error(
        `${label}: local storage does not hold the restored ${n(expectedNotes)} notes after the start (it holds ` +
          `${JSON.stringify(found)}); the store may be past WebKit's quota\n${error.message}`,
      );
    });
  if (stored.length < storeText.length * 0.9) {
    throw new Error(`${label}: local storage holds ${n(stored.length)} characters, the store file ${n(storeText.length)}`);
  }
  const row = `.note-item[data-note-id="${noteId}"]`;
  await app.waitFor(`document.querySelector('${row}') !== null`, wait);
  await app.click(row);
  await app.waitFor(
    `document.querySelector('${row}.active') !== null && (document.querySelector('.ProseMirror')?.textContent.length ?? 0) > 100`,
    wait,
  );
  if (!(await app.execute(installProbe))) throw new Error(`${label}: the editor is not there`);
  await app.click('.ProseMirror');
  pressKeys(app.nativeWindows()[0], 'ctrl+End');
  await sleep(300);
  return stored;
}

// One key, then nothing: what the page's main thread does around the pause that follows.
async function quietPause(typist) {
  const lastChange = await typist.change();
  const mark = lastChange + pauseMs;
  await typist.app.execute(watchGaps, [mark - 200, mark + watchAfterMs]);
  await until(mark + watchAfterMs + 100);
  const end = Date.now() + 5000;
  let seen;
  do {
    seen = await typist.app.execute(readSince, [lastChange]);
    if (seen.gaps) break;
    await sleep(50);
  } while (Date.now() < end);
  if (!seen.gaps) throw new Error('the watch of the main thread around the pause never ended');
  const write = seen.writes.find((w) => w.start >= mark - 100);
  if (!write) throw new Error(`no full write of the store text within ${pauseMs + watchAfterMs} ms of the last change`);
  if (!write.ok) throw new Error('local storage refused the full write at the pause');
  // From the first message of the backup file's text to the answer that puts it in place (the whole write, or the
  // rename after the parts).
  const since = seen.files.filter((f) => f.call >= mark - 100);
  const done = since.findIndex((f) => f.kind !== 'part');
  const file = done >= 0 ? { call: since[0].call, answer: since[done].answer, parts: since[done].kind === 'whole' ? 1 : done } : null;
  // Stretches that began before the pause mark are not the write's.
  const gaps = seen.gaps.gaps.filter(([from]) => from >= mark - 20).map(([from, to]) => [from - mark, to - mark]);
  return {
    setItem: write.end - write.start,
    file: file ? { call: file.call - mark, answer: file.answer - mark, parts: file.parts } : null,
    gaps,
  };
}

// Every offset `rounds` times, each round in its own fixed shuffled order, so a drift of the machine is spread
// over all offsets.
function schedule() {
  let seed = 0x2f6b;
  const random = () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return seed / 4294967296;
  };
  const order = [];
  for (let round = 0; round < rounds; round++) {
    const shuffled = [...offsets];
    for (let i = shuffled.length - 1; i > 0; i--) {
      const j = Math.floor(random() * (i + 1));
      [shuffled[i], shuffled[j]] = [shuffled[j], shuffled[i]];
    }
    order.push(...shuffled);
  }
  return order;
}

// The timed keys: each at the previous key's change + the pause + its offset.
async function keysAfterPauses(typist) {
  const samples = [];
  let lost = 0;
  let late = 0;
  let lastChange = await typist.change();
  for (const offset of schedule()) {
    const id = await typist.arm();
    const mark = lastChange + pauseMs;
    if (Date.now() > mark + offset - 5) {
      // The page answered too slowly to press this key on time: begin the pause again.
      late++;
      lastChange = await typist.change();
      continue;
    }
    await until(mark + offset);
    const sentAt = typist.send();
    const seen = await typist.landed(id, sentAt, mark - 200);
    if (!seen) {
      lost++;
      lastChange = await typist.change();
      continue;
    }
    samples.push({
      offset,
      sentAt: sentAt - mark,
      latency: seen.key.frameAt - sentAt,
      toPage: seen.key.keydownAt - sentAt,
      // The pause's write ran before the key's change was handled; otherwise the key came first and put it off.
      metWrite: seen.writes.some((w) => w.start >= mark - 100 && w.start <= seen.key.frameAt),
    });
    lastChange = seen.journal.end;
  }
  return { samples, lost, late };
}

async function measure(label, storeText, expectedNotes, noteId) {
  progress(`${label}: starting`);
  const profile = await profileWith(storeText);
  const app = await startApp({ profile, executable, timeoutMs: 60000 });
  running = app;
  try {
    const userAgent = await app.execute('return navigator.userAgent');
    const stored = await openNote(app, label, storeText, expectedNotes, noteId);
    const typist = new Typist(app);
    try {
      // Warm-up: a few keys, then the pauses left alone.
      for (let i = 0; i < 5; i++) {
        await typist.change();
        await sleep(150);
      }
      progress(`${label}: pauses left alone`);
      const quiet = [];
      for (let i = 0; i < quietPauses; i++) quiet.push(await quietPause(typist));
      progress(`${label}: keys after a pause`);
      return { label, userAgent, stored, quiet, ...(await keysAfterPauses(typist)) };
    } finally {
      typist.close();
    }
  } finally {
    running = null;
    await app.stop();
    await profile.remove();
  }
}

// What the pauses left alone show of the full write (medians): the setItem of the text, the backup file's call and
// answer over the bridge, and the stretches over 16 ms in which the page ran nothing else.
function writeFigures(quiet) {
  const files = quiet.filter((q) => q.file && q.file.answer !== null);
  const withGaps = quiet.filter((q) => q.gaps.length > 0);
  const length = ([a, b]) => b - a;
  return {
    pauses: quiet.length,
    setItem: median(quiet.map((q) => q.setItem)),
    call: files.length ? median(files.map((q) => q.file.call)) : null,
    answer: files.length ? median(files.map((q) => q.file.answer)) : null,
    parts: files.length ? median(files.map((q) => q.file.parts)) : null,
    busy: median(quiet.map((q) => q.gaps.reduce((sum, gap) => sum + length(gap), 0))),
    count: median(quiet.map((q) => q.gaps.length)),
    longest: median(quiet.map((q) => (q.gaps.length ? worst(q.gaps.map(length)) : 0))),
    begin: withGaps.length ? median(withGaps.map((q) => q.gaps[0][0])) : null,
    end: withGaps.length ? median(withGaps.map((q) => q.gaps[q.gaps.length - 1][1])) : null,
  };
}

function writeLine(label, f) {
  const file =
    f.call === null
      ? 'the backup file write was not seen'
      : `the backup file's text handed to the bridge from ${signed(f.call)} ms in ${f.parts} message(s), in place at ` +
        `${signed(f.answer)} ms`;
  const held =
    f.begin === null
      ? 'no stretch over 16 ms'
      : `from ${signed(f.begin)} to ${signed(f.end)} ms the page ran nothing else for ${ms(f.busy)} in ${f.count} ` +
        `stretch(es) over 16 ms, the longest ${ms(f.longest)}`;
  return `  ${label}: setItem of the text ${ms(f.setItem)}, ${file}; ${held} (medians of ${f.pauses} pauses)`;
}

function webkitVersion() {
  try {
    return execFileSync('pkg-config', ['--modversion', 'webkit2gtk-4.1'], { encoding: 'utf8' }).trim();
  } catch {
    return '(version unknown)';
  }
}

const stores = pauseKeyStores(2000, 3);
const results = [];
try {
  results.push(await measure('1 note', stores.small, 1, stores.noteId));
  results.push(await measure(`${n(stores.noteCount)} notes`, stores.large, stores.noteCount, stores.noteId));
} finally {
  clearTimeout(watchdog);
}

const [small, large] = results;
for (const r of results) {
  if (r.samples.length < (offsets.length * rounds) / 2) {
    throw new Error(`${r.label}: only ${r.samples.length} keys were timed (${r.lost} lost, ${r.late} late)`);
  }
}
const figures = new Map(results.map((r) => [r, writeFigures(r.quiet)]));
// While the write runs: keys sent from the pause mark until the large store's page was free again and the backup
// file had been answered (the shell takes the file's text on its own main thread, which also carries the keys).
const largeWrite = figures.get(large);
const windowEnd = Math.max(largeWrite.end ?? largeWrite.setItem, largeWrite.answer ?? 0);
const duringWrite = (s) => s.sentAt >= 0 && s.sentAt <= windowEnd;

const lines = [
  `engine: WebKitGTK ${webkitVersion()} (${small.userAgent.match(/AppleWebKit\/[\d.]+/)?.[0] ?? 'WebKit'}) in ` +
    'velora-crm-automation under Xvfb, keys through xdotool',
  `stores: ${large.label}, ${n(stores.large.length)} characters (${n(large.stored.length)} in local storage, ` +
    `${((large.stored.length * 2) / 1048576).toFixed(2)} MiB as WebKit counts it); baseline 1 note, ` +
    `${n(stores.small.length)} characters (${n(small.stored.length)} in local storage); the other collections equal`,
  `keys at the pause mark (last change + ${n(pauseMs)} ms) ${offsets.map(signed).join(' ')} ms, ${rounds} at each, ` +
    'timed from xdotool to the first frame that shows the character',
  'full write at the pause, no key pressed (times from the pause mark):',
  ...results.map((r) => writeLine(r.label, figures.get(r))),
  'median / worst key by offset:',
];
for (const offset of offsets) {
  const cells = results.map((r) => {
    const at = r.samples.filter((s) => s.offset === offset).map((s) => s.latency);
    return at.length ? `${r.label} ${ms(median(at))} / ${ms(worst(at))}` : `${r.label} no key`;
  });
  lines.push(`  ${signed(offset).padStart(4)} ms: ${cells.join(', ')}`);
}
const summary = new Map();
for (const r of results) {
  const all = r.samples.map((s) => s.latency);
  const during = r.samples.filter(duringWrite).map((s) => s.latency);
  const figure = { median: median(all), worst: worst(all), during: during.length ? worst(during) : NaN };
  summary.set(r, figure);
  lines.push(
    `first key after a pause, ${r.label}${r === small ? ' (baseline)' : ''}: median ${ms(figure.median)}, worst ` +
      `${ms(figure.worst)} (${all.length} keys); worst of the keys sent while the ${large.label} write runs ` +
      `(${signed(0)} … ${signed(windowEnd)} ms) ${during.length ? ms(figure.during) : 'none'} (${during.length} keys)`,
  );
}
const a = summary.get(small);
const b = summary.get(large);
const versus = (x, y) => `${signed(y - x)} ms (${frames(y - x)} frames, ratio ${(y / x).toFixed(2)})`;
lines.push(
  `${large.label} against 1 note: median ${versus(a.median, b.median)}, worst ${versus(a.worst, b.worst)}, worst while ` +
    `the write runs ${versus(a.during, b.during)}`,
);
lines.push(
  `goal: first key after a pause at ${large.label} within ${goalFrames} frames of 1 note (worst key ${ms(b.worst)} against ` +
    `${ms(a.worst)}): ${b.worst - a.worst <= goalFrames * frameMs ? 'met' : 'NOT met'}`,
);
for (const r of results) {
  const toPage = r.samples.map((s) => s.toPage);
  const met = r.samples.filter((s) => s.metWrite).length;
  lines.push(
    `  ${r.label}: ${r.lost} keys lost, ${r.late} not pressed on time; a key reached the page after ${ms(median(toPage))} ` +
      `(median, worst ${ms(worst(toPage))}); ${met} of ${r.samples.length} keys came after the pause's write had ` +
      'begun, the others put it off',
  );
}
console.log(lines.join('\n'));
