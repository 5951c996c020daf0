// A note reminder in the real shell: the page's Web Notification goes through WebKit to the desktop's
// notification service (a stand-in daemon on the test's session bus records what it is asked to show), and the
// note loses its reminder afterwards. Run through scripts/suites/e2e-notes.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { startFakeService } from '../fakeService.mjs';
import { frontEndMounted, makeProfile, setMasterPassword, startApp, unlockWith, waitUntil } from '../harness.mjs';
import { storedStoreText } from '../storedText.mjs';

const password = 'hatirlat-parola-3';
let profile;
let app;
let daemon;
let noticesFile;

const notices = () =>
  fs.existsSync(noticesFile) ? fs.readFileSync(noticesFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [];
const welcome = async () => JSON.parse(await app.execute(`return ${storedStoreText}`)).notes.find((n) => n.id === 'n-welcome');

before(async () => {
  profile = await makeProfile();
  noticesFile = path.join(profile.dir, 'notices.jsonl');
  daemon = await startFakeService(process.env.NOTIFY_DAEMON, [noticesFile]);
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
});

after(async () => {
  await app?.stop();
  await daemon?.stop();
  await profile?.remove();
});

test('a due reminder is shown by the desktop notification service and then cleared', async () => {
  await setMasterPassword(app, password);
  // The test system speaks no Turkish: the app starts in English.
  await app.waitFor(`document.body.innerText.includes('Enter your password to continue')`);
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('[data-note-id="n-welcome"]')`);

  // The menu opens on the row's context-menu event; the reminder field takes its value as a user's input would.
  await app.execute(`
    const row = document.querySelector('[data-note-id="n-welcome"]');
    const box = row.getBoundingClientRect();
    row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: box.x + 20, clientY: box.y + 10 }));
  `);
  await app.waitFor(`document.querySelector('.ctx-menu')`);
  await app.execute(`[...document.querySelectorAll('.ctx-item')].find((b) => b.textContent === 'Set reminder').click()`);
  await app.waitFor(`document.querySelector('.modal-box input[type="datetime-local"]')`);
  await app.execute(`
    const field = document.querySelector('.modal-box input[type="datetime-local"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '2024-05-01T09:30');
    field.dispatchEvent(new Event('input', { bubbles: true }));
  `);
  await app.execute(`[...document.querySelectorAll('.modal-box button')].find((b) => b.textContent === 'Set').click()`);
  await app.waitFor(`document.querySelector('[data-note-id="n-welcome"] .ni-rem')`);
  const { reminder, title } = await welcome();
  assert.equal(new Date(reminder).getFullYear(), 2024);

  // The service checks every 20 s.
  await waitUntil(() => notices().length > 0, { timeoutMs: 45000, intervalMs: 200 });
  assert.deepEqual(
    notices().map((n) => [n.summary, n.body]),
    [['Reminder — Velora CRM', title]],
  );
  await app.waitFor(`!document.querySelector('[data-note-id="n-welcome"] .ni-rem')`, { timeoutMs: 15000 });
  assert.equal((await welcome()).reminder, null);
  assert.equal(notices().length, 1);
  await app.screenshot('notes-reminder-fired.png');
});
