// The global search in WebKitGTK, the shell's engine: the test build of the shell with a fresh profile, the 5,000
// notes in its data folder's backup file (they do not fit local storage's 5 MiB) or nothing (the first-run store),
// Ctrl+K and the keys typed through the display server. Each store is started `runs` times, alternating.
// Usage (under a display and a session bus): node bench/global-search/webkit.mjs AUTOMATION_EXE [runs]
import { makeProfile, pressKeys, setMasterPassword, startApp, unlockWith, frontEndMounted } from '../../tests/e2e/harness.mjs';
import { shownNoteCount, writeBackup } from '../../tests/e2e/store/noteStore.mjs';
import { installProbe, keyGapMs, keys, largeStore, noteCount, pauseBeforeSearchMs, report } from './keys.mjs';

const [executable, runsArg] = process.argv.slice(2);
const runs = Number(runsArg ?? 3);
const password = 'bench-parola-1';
const slow = { timeoutMs: 120000, intervalMs: 50 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const large = largeStore();

async function oneStart(withNotes) {
  const profile = await makeProfile();
  if (withNotes) writeBackup(profile, large);
  const app = await startApp({ profile, executable, timeoutMs: 60000 });
  try {
    await app.waitFor(frontEndMounted, slow);
    await setMasterPassword(app, password, slow);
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
  } finally {
    await app.stop();
    await profile.remove();
  }
}

const results = { small: [], large: [] };
for (let i = 0; i < runs; i++) {
  results.small.push(await oneStart(false));
  results.large.push(await oneStart(true));
}
report("WebKitGTK (the shell's test build)", results);
