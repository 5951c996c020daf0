// The global search in WebKitGTK, the shell's engine: the test build of the shell with a fresh profile, the 5,000
// notes in its data folder's backup file (they do not fit local storage's 5 MiB) or nothing (the first-run store),
// Ctrl+K and the keys typed through the display server: a second after the window is up, and as soon as it comes up.
// Each store is started `runs` times for each, alternating.
// Before them, the notes' plain texts timed in the same engine beside the bare parse of their bodies (TEXTS_BUNDLE:
// texts.mjs bundled by vite.config.mjs).
// Usage (under a display and a session bus):
//   node bench/global-search/webkit.mjs AUTOMATION_EXE KEY_SENDER [runs [TEXTS_BUNDLE]]
// (KEY_SENDER: bench/key_sender.c built)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp, typeText, unlockWith,
} from '../../tests/e2e/harness.mjs';
import { shownNoteCount, writeBackup } from '../../tests/e2e/store/noteStore.mjs';
import {
  installProbe, installStartProbe, keyGapMs, keys, largeStore, noteCount, pauseBeforeSearchMs, report, reportAtStart,
} from './keys.mjs';
import { startKeySender } from '../keySender.mjs';

const [executable, keySenderExe, runsArg, textsBundle] = process.argv.slice(2);
const runs = Number(runsArg ?? 3);
const password = 'bench-parola-1';
const slow = { timeoutMs: 120000, intervalMs: 50 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const large = largeStore();
// The GL shader cache (Mesa's, which draws the view here without a GPU) is kept across the starts, as a user's is
// across theirs: in a cache of its own each start compiles the window's shaders while its first frames wait, some
// hundreds of ms. SEARCH_COLD_SHADERS=1 leaves each start its profile's empty cache, as a machine's first start meets.
const shaderCache = process.env.SEARCH_COLD_SHADERS ? null : fs.mkdtempSync(path.join(os.tmpdir(), 'velora-shaders-'));
const env = shaderCache ? { MESA_SHADER_CACHE_DIR: shaderCache } : {};

const keySender = startKeySender(keySenderExe);

// A start on a fresh profile (the large store's backup file in it, or a first run) up to its lock screen with the
// password set; `run` goes on from there, and the app and its profile go after it.
async function atLockScreen(withNotes, run) {
  const profile = await makeProfile();
  if (withNotes) writeBackup(profile, large);
  const app = await startApp({ profile, executable, env, timeoutMs: 60000 });
  try {
    await app.waitFor(frontEndMounted, slow);
    await setMasterPassword(app, password, slow);
    return await run(app);
  } finally {
    await app.stop();
    await profile.remove();
  }
}

function oneStart(withNotes) {
  return atLockScreen(withNotes, async (app) => {
    await unlockWith(app, password, slow);
    if (withNotes) await app.waitFor(`${shownNoteCount} === ${noteCount}`, slow);
    await sleep(pauseBeforeSearchMs);
    const [window] = app.nativeWindows();
    pressKeys(window, 'ctrl+k');
    await app.waitFor(`document.activeElement?.matches('.cmdk input') === true`, slow);
    await app.execute(`${installProbe}; return true;`);
    for (const [i, key] of [...keys].entries()) {
      pressKeys(window, key);
      await app.waitFor(`window.__searchBench.results.length > ${i}`, slow);
      await sleep(keyGapMs);
    }
    return await app.execute('return window.__searchBench.results');
  });
}

// Ctrl+K and a key sent as soon as the window is put in the page after the unlock (`moment` 'page': keys typed
// straight after the Enter wait in the queue for it) or as soon as its first frame is painted ('painted': what a user
// sees); then a second key a second later. The page's probe is put in at the lock screen, so that the keys wait for
// nothing the bench runs there.
function oneStartAtOnce(withNotes, moment) {
  return atLockScreen(withNotes, async (app) => {
    await app.waitFor(`document.activeElement?.matches('.lock-screen .lock-input') === true`, slow);
    const origin = await app.execute(`${installStartProbe}; return performance.timeOrigin;`);
    const [window] = app.nativeWindows();
    typeText(window, password);
    pressKeys(window, 'Return');
    const mark = moment === 'page' ? 'window' : 'windowPainted';
    await app.waitFor(`window.__startBench.${mark} !== undefined`, { ...slow, intervalMs: 10 });
    // Ctrl+K's time is taken before its xdotool call, which starts a program and gives the window the focus; the
    // keys' times are the sender's.
    const ctrlKSent = Date.now() - origin;
    pressKeys(window, 'ctrl+k');
    const sent = [];
    for (const [i, key] of [...keys.slice(0, 2)].entries()) {
      if (i > 0) await sleep(1000);
      sent.push((await keySender.send(key)) - origin);
      await app.waitFor(`window.__startBench.keys[${i}]?.painted !== undefined`, slow);
    }
    const probe = await app.execute('return window.__startBench');
    if (probe.keys.some((key, i) => key.painted < sent[i])) throw new Error("a key shown before it was sent: the page's clock is not the sender's");
    return { ...probe, ctrlKSent, sent };
  });
}

// The page's policy refuses eval, but WebDriver runs the bundle as a function body, where its `var textsBench` is
// local. Started and left to run, since the rounds outlast WebDriver's script time limit.
async function textsInPage(rounds) {
  const profile = await makeProfile();
  const app = await startApp({ profile, executable, env, timeoutMs: 60000 });
  try {
    await app.waitFor(frontEndMounted, slow);
    await app.execute(
      `${fs.readFileSync(textsBundle, 'utf8')}
       ;textsBench.run(Number(arguments[0])).then(
         (text) => { window.__textsOutcome = { text }; },
         (error) => { window.__textsOutcome = { error: String(error) }; });`,
      [rounds],
    );
    await app.waitFor('window.__textsOutcome !== undefined', { timeoutMs: 300000, intervalMs: 200 });
    const outcome = await app.execute('return window.__textsOutcome');
    if (outcome.error) throw new Error(`the texts benchmark failed: ${outcome.error}`);
    return outcome.text;
  } finally {
    await app.stop();
    await profile.remove();
  }
}

const texts = textsBundle ? await textsInPage(Math.max(7, runs * 3)) : null;

// The starts that warm the shader cache come first.
const results = { small: [], large: [] };
const atStart = { page: { small: [], large: [] }, painted: { small: [], large: [] } };
for (let i = 0; i < runs; i++) {
  results.small.push(await oneStart(false));
  results.large.push(await oneStart(true));
  for (const moment of ['page', 'painted']) {
    atStart[moment].small.push(await oneStartAtOnce(false, moment));
    atStart[moment].large.push(await oneStartAtOnce(true, moment));
  }
}
keySender.stop();
if (shaderCache) fs.rmSync(shaderCache, { recursive: true, force: true });
if (texts) console.log(`WebKitGTK (the shell's test build): ${texts}`);
report("WebKitGTK (the shell's test build)", results);
reportAtStart("WebKitGTK (the shell's test build)", atStart);
