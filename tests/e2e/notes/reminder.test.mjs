// A note reminder in the real shell: the page's Web Notification goes through WebKit to the desktop's
// notification service (a stand-in daemon on the test's session bus records what it is asked to show), and the
// note loses its reminder afterwards. Run through scripts/suites/e2e-notes.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { startFakeService } from '../fakeService.mjs';
import { frontEndMounted, makeProfile, setMasterPassword, startApp, typeText, unlockWith, waitUntil } from '../harness.mjs';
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

  // The menu opens on the row's context-menu event.
  await app.execute(`
    const row = document.querySelector('[data-note-id="n-welcome"]');
    const box = row.getBoundingClientRect();
    row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: box.x + 20, clientY: box.y + 10 }));
  `);
  await app.waitFor(`document.querySelector('.ctx-menu')`);
  await app.execute(`[...document.querySelectorAll('.ctx-item')].find((b) => b.textContent === 'Set reminder').click()`);
  await app.waitFor(`document.querySelector('.modal-box .date-field input.df-day') === document.activeElement`);
  const shown = `JSON.stringify([...document.querySelectorAll('.modal-box input.df-part')].map((p) => p.value))`;
  const [window] = app.nativeWindows();

  // Empty, the field shows no date or time, in the engine that shows today's in grey in its own field.
  assert.equal(await app.execute(`return ${shown}`), JSON.stringify(['', '', '', '', '']));
  await app.screenshot('notes-reminder-empty.png');

  // The hour alone, typed on the keyboard, then "Set": the field says so and the dialog stays.
  await app.click('.modal-box input.df-hour');
  typeText(window, '09');
  await app.waitFor(`${shown} === JSON.stringify(['', '', '', '09', ''])`);
  await app.click('.modal-box .pill-btn.primary');
  await app.waitFor(`document.querySelector('.modal-box .df-err')?.textContent.startsWith('The date and time are incomplete')`);
  await app.screenshot('notes-reminder-partial.png');
  assert.equal(await app.execute(`return !!document.querySelector('.modal-box')`), true);

  // Digits typed in a row move on from part to part and fill the whole moment.
  await app.click('.modal-box input.df-day');
  typeText(window, '010520240930');
  await app.waitFor(`${shown} === JSON.stringify(['01', '05', '2024', '09', '30'])`);
  await app.waitFor(`!document.querySelector('.modal-box .df-err')`);
  await app.click('.modal-box .pill-btn.primary');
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
