// A reminder that falls due while the desktop has no notification service: the engine reports the page's notice
// neither shown nor failed, so after 10 s it counts as not shown, the reminder stays set, and a later check makes a
// new notice instead of taking the reminder as notified. Run through scripts/suites/e2e-notes.sh.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appForSuite, frontEndMounted, setMasterPassword, unlockWith } from '../harness.mjs';

const password = 'hatirlat-parola-4';
const running = appForSuite();

test('without a notification service a due reminder stays set and each later check makes a new notice', async () => {
  const { app } = running;
  await setMasterPassword(app, password);
  // A first start saves its records only once the lock screen is up: wait for them before changing them.
  await app.waitFor(`localStorage.getItem('velora:v1') !== null`);
  // A due reminder in the stored records, read by the store when the page starts again behind the lock.
  await app.execute(`
    const data = JSON.parse(localStorage.getItem('velora:v1'));
    data.notes.find((n) => n.id === 'n-welcome').reminder = '2024-05-01T09:30:00.000Z';
    localStorage.setItem('velora:v1', JSON.stringify(data));
    location.reload();
  `);
  await app.waitFor(frontEndMounted);
  // Counts the notices the page makes; each still goes through the engine's own Notification.
  await app.execute(`
    const Engine = window.Notification;
    window.__noticesMade = 0;
    window.Notification = class extends Engine {
      constructor(title, options) { super(title, options); window.__noticesMade += 1; }
    };
  `);
  await unlockWith(app, password);

  // The permission is granted after the first check; the next one, 20 s later, makes the first notice, which the
  // engine never answers; 10 s on it counts as not shown, and the check after that makes a second one.
  await app.waitFor('window.__noticesMade >= 1', { timeoutMs: 45000, intervalMs: 200 });
  await app.waitFor('window.__noticesMade >= 2', { timeoutMs: 45000, intervalMs: 200 });
  const stored = JSON.parse(await app.execute(`return localStorage.getItem('velora:v1')`));
  assert.equal(stored.notes.find((n) => n.id === 'n-welcome').reminder, '2024-05-01T09:30:00.000Z');
});
