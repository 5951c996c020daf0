// The stopwatch in the real shell: started, left running through Ctrl+Q, and found still running at the next
// launch, counting from its first start.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { frontEndMounted, pressKeys, setMasterPassword, unlockWith } from '../harness.mjs';
import { profileForFile, quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';

const password = 'mesai-parola-7';

let app;
const own = profileForFile(() => app);

const mainWindow = () => app.nativeWindows()[0];
const bodyHas = (text) => app.waitFor(`document.body.innerText.includes(${JSON.stringify(text)})`, { timeoutMs: 30000 });
const shownSeconds = () =>
  app.execute(`const [h, m, s] = (document.querySelector('.tb-timer-val')?.textContent ?? '0:0:0').split(':').map(Number);
    return h * 3600 + m * 60 + s;`);

async function start() {
  app = await startOnProfile(own.profile);
}

test('a running stopwatch is still running after Ctrl+Q and a new launch', async () => {
  await start();
  await bodyHas('Set your master password');
  await setMasterPassword(app, password);
  await bodyHas('Enter your password to continue');
  await unlockWith(app, password);

  pressKeys(mainWindow(), 'ctrl+t');
  await app.waitFor(`document.querySelector('.timer-box')`);
  await app.click('.timer-box .tm-actions .pill-btn.primary');
  await app.waitFor(`document.querySelector('.tm-clock.running')`);
  pressKeys(mainWindow(), 'ctrl+t');
  await app.waitFor(`!document.querySelector('.timer-box') && document.querySelector('.tb-timer.running .tb-timer-val')`);
  await app.waitFor(`document.querySelector('.tb-timer-val').textContent >= '00:00:02'`);
  const beforeQuit = await shownSeconds();
  const firstStart = await app.execute(`return JSON.parse(localStorage.getItem('velora:timer')).firstStart`);

  await quitWithCtrlQ(app);

  await start();
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('.tb-timer.running .tb-timer-val')`);
  // The time while the app was closed counts too.
  await app.waitFor(`document.querySelector('.tb-timer-val').textContent > ${JSON.stringify(`00:00:${String(beforeQuit).padStart(2, '0')}`)}`);
  assert.equal(await app.execute(`return JSON.parse(localStorage.getItem('velora:timer')).firstStart`), firstStart);
  const lowest = Math.floor((Date.now() - firstStart) / 1000) - 2;
  assert.ok((await shownSeconds()) >= lowest);
  await app.screenshot('work-timer-after-relaunch.png');
});

// The clock was set back while the app was closed: the last heartbeat lies an hour ahead. The run keeps its
// 70 counted minutes and goes on; nothing at start writes the idle state over it.
test('a stored stopwatch whose last heartbeat lies ahead is still running after the start', async () => {
  const minute = 60_000;
  await app.execute(
    `const now = Date.now();
     localStorage.setItem('velora:timer', JSON.stringify({ firstStart: now - 10 * arguments[0], startedAt: now - 10 * arguments[0],
       accumulated: 0, lastTick: now + 60 * arguments[0], note: 'Saat geri alındı' }));
     location.reload();`,
    [minute],
  );
  await app.waitFor(frontEndMounted);
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('.tb-timer.running .tb-timer-val')`);
  assert.ok((await shownSeconds()) >= 70 * 60, `shown: ${await shownSeconds()} s`);
  const stored = JSON.parse(await app.execute(`return localStorage.getItem('velora:timer')`));
  assert.notEqual(stored.startedAt, null);
  assert.ok(stored.accumulated >= 70 * 60);
  assert.equal(stored.note, 'Saat geri alındı');
  await app.screenshot('work-timer-heartbeat-ahead.png');
});
