// Tests that quit the app and start it again on the same profile, as a user does between working sessions.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';

import { frontEndMounted, makeProfile, pressKeys, startApp, typeText } from './harness.mjs';

// Starts the app on the profile and resolves once its front end runs.
export async function startOnProfile(profile, options = {}) {
  const app = await startApp({ profile, ...options });
  await app.waitFor(frontEndMounted);
  return app;
}

// Types the password as soon as the lock screen takes it and waits only for the lock screen to go: what shows next
// may be the window or, while the records are still being read, its state for that.
export async function unlockAtOnce(app, password, wait = {}) {
  await app.waitFor(
    `document.querySelector('.lock-screen .lock-input.second') === null && document.activeElement !== null && document.activeElement.matches('.lock-screen .lock-input')`,
    wait,
  );
  const window = app.nativeWindows()[0];
  typeText(window, password);
  pressKeys(window, 'Return');
  await app.waitFor(`document.querySelector('.lock-screen') === null`, wait);
}

// Ctrl+Q, the keyboard's quit: the app must end by itself with status 0.
export async function quitWithCtrlQ(app) {
  pressKeys(app.nativeWindows()[0], 'ctrl+q');
  assert.deepEqual(await app.exited, { code: 0, signal: null });
  await app.stop();
}

// One profile for the test file, made before its tests; after them the app that `running()` gives (if any) is stopped
// and the profile removed. Returns { profile }, filled once the tests run.
export function profileForFile(running) {
  const state = { profile: null };
  before(async () => {
    state.profile = await makeProfile();
  });
  after(async () => {
    await running()?.stop();
    await state.profile?.remove();
  });
  return state;
}
