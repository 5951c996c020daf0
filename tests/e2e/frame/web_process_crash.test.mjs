// A crash of the page's web process in the real shell (the engine's painting on a software GL has crashed on a
// loaded machine): window main must not stay blank. The page starts again behind the lock, with its records.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';

import { frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp, unlockWith, waitUntil } from '../harness.mjs';

const password = 'coken-sayfa-5';

let profile;
let app;

// The app's web processes, read from /proc: the children of the app running WebKit's web process.
function webProcesses() {
  return fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((p) => {
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1] === String(app.pid) &&
        fs.readlinkSync(`/proc/${p}/exe`).endsWith('/WebKitWebProcess');
    } catch {
      return false;  // gone meanwhile
    }
  });
}

before(async () => {
  profile = await makeProfile();
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

test('after its web process crashed the page starts again behind the lock, with its records', async () => {
  await setMasterPassword(app, password);
  await unlockWith(app, password);
  pressKeys(app.nativeWindows()[0], 'ctrl+n');
  await app.waitFor(`document.body.innerText.includes('2 notes')`);
  // Marks this page: a page loaded afresh has no mark.
  await app.execute('window.beforeCrash = true;');
  const [crashed] = webProcesses();
  assert.ok(crashed, 'the app has a web process');

  process.kill(Number(crashed), 'SIGKILL');
  await waitUntil(() => app.stderr().includes('web process crashed'), { timeoutMs: 20000 });
  // The driver's session usually ends with the web process (as in the failed runs that found "the session
  // ended"); the driver answers "invalid session id" or, caught mid-way, an unknown error. Then a new one serves.
  const sessionEnded = await app.execute('return 1').then(() => false, () => true);
  if (sessionEnded) await app.newSession();
  await app.waitFor(`window.beforeCrash === undefined && document.body.innerText.includes('Enter your password to continue')`, {
    timeoutMs: 30000,
  });
  assert.equal(app.child.exitCode, null);
  assert.ok(!webProcesses().includes(crashed));
  await unlockWith(app, password);
  await app.waitFor(`document.body.innerText.includes('2 notes')`);
});
