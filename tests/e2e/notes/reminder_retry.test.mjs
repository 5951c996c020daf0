// A reminder that falls due while the desktop has no notification service: the engine reports the page's notice
// neither shown nor failed, so after 10 s it counts as not shown, and a later check makes a new notice, which the
// service shows once it is there. Run through scripts/suites/e2e-notes.sh.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { frontEndMounted, makeProfile, setMasterPassword, startApp, unlockWith, waitUntil } from '../harness.mjs';

const password = 'hatirlat-parola-4';
let profile;
let app;
let daemon;
let noticesFile;

const notices = () =>
  fs.existsSync(noticesFile) ? fs.readFileSync(noticesFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [];
const welcome = async () => JSON.parse(await app.execute(`return localStorage.getItem('velora:v1')`)).notes.find((n) => n.id === 'n-welcome');

before(async () => {
  profile = await makeProfile();
  noticesFile = path.join(profile.dir, 'notices.jsonl');
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
});

after(async () => {
  await app?.stop();
  daemon?.kill();
  await profile?.remove();
});

test('a notice lost for want of a notification service is made again once the service is there', async () => {
  await setMasterPassword(app, password);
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

  // The permission is granted after the first check; the next one, 20 s later, makes the first notice.
  await app.waitFor('window.__noticesMade >= 1', { timeoutMs: 45000, intervalMs: 200 });
  assert.equal((await welcome()).reminder, '2024-05-01T09:30:00.000Z');

  daemon = spawn(process.env.NOTIFY_DAEMON, [noticesFile], { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    daemon.stdout.on('data', (chunk) => String(chunk).includes('ready') && resolve());
    daemon.on('exit', (code) => reject(new Error(`notify daemon ended with ${code}`)));
  });
  await waitUntil(() => notices().length > 0, { timeoutMs: 60000, intervalMs: 200 });
  const { title } = await welcome();
  assert.deepEqual(notices().map((n) => [n.summary, n.body]), [['Reminder — Velora CRM', title]]);
  await app.waitFor(`JSON.parse(localStorage.getItem('velora:v1')).notes.find((n) => n.id === 'n-welcome').reminder === null`, {
    timeoutMs: 15000,
  });
  assert.ok((await app.execute('return window.__noticesMade')) >= 2);
});
