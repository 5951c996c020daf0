// Runs the bundled save benchmark inside velora-crm's own web view: starts the automation build with a fresh
// profile, runs the bundle in the page, and prints what it measured.
// Usage (under a display and a session bus): node bench/store/run_in_shell.mjs EXECUTABLE BUNDLE [rounds]
import fs from 'node:fs';

import { frontEndMounted, makeProfile, startApp } from '../../tests/e2e/harness.mjs';

const [executable, bundle, rounds = '10'] = process.argv.slice(2);
const profile = await makeProfile();
const app = await startApp({ profile, executable });
try {
  await app.waitFor(frontEndMounted);
  // The app's own store has saved its first-run content once the read of the (absent) backup file ended.
  await app.waitFor(`localStorage.getItem('velora:v1') !== null`);
  // The bundle is the script body itself: the page's policy refuses eval, but WebDriver runs the body as a function,
  // where the bundle's `var storeBench` is local. Started and left to run; its outcome is polled, since a run
  // outlasts WebDriver's script time limit.
  await app.execute(
    `${fs.readFileSync(bundle, 'utf8')}
     ;storeBench.run(Number(arguments[0])).then(
       (text) => { window.__benchOutcome = { text }; },
       (error) => { window.__benchOutcome = { error: String(error) }; });`,
    [rounds],
  );
  let outcome = null;
  let shown = '';
  const deadline = Date.now() + 600000;
  while (!outcome) {
    if (Date.now() > deadline) throw new Error(`the benchmark did not finish (last step: ${shown})`);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const [done, step] = await app.execute('return [window.__benchOutcome ?? null, window.__benchProgress ?? ""]');
    if (step !== shown) console.error(`store_save: ${(shown = step)}`);
    outcome = done;
  }
  if (outcome.error) throw new Error(`the benchmark failed: ${outcome.error}`);
  console.log(outcome.text);
} finally {
  await app.stop();
  await profile.remove();
}
