// The update service as the page reaches it: the commands are there for window main, and in the test
// environment a check fails on loopback instead of reaching the configured feed host.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { frontEndMounted, makeProfile, startApp } from '../harness.mjs';

test('the page can ask for an update; here the request ends at the loopback proxy', async (t) => {
  const profile = await makeProfile();
  const app = await startApp({ profile });
  t.after(async () => {
    await app.stop();
    await profile.remove();
  });
  await app.waitFor(frontEndMounted);
  const outcome = await app.executeAsync(`
    try {
      return { ok: await window.__VELORA__.invoke('plugin:updater|check', {}) };
    } catch (e) {
      return { error: String(e) };
    }`);
  assert.match(outcome.error ?? '', /download failed: https:\/\/.*\/latest\.json/);
  assert.match(outcome.error, /127\.0\.0\.1|proxy|connect/i);

  const unknown = await app.executeAsync(`
    try {
      await window.__VELORA__.invoke('plugin:updater|download_and_install', { rid: 12345 });
      return 'installed';
    } catch (e) {
      return String(e);
    }`);
  assert.equal(unknown, 'no such update');
});
