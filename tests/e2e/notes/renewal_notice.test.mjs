// A renewal notice at unlock in the real shell: a domain due in 7 days, stored by an earlier run, is announced by the
// desktop's notification service (a stand-in daemon on the test's session bus) soon after the next start's unlock.
// The check runs once at unlock, before the page has asked for the notification permission in this run; a shell that
// grants it only when asked makes that check wait an hour. Run through scripts/suites/e2e-notes.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { startFakeService } from '../fakeService.mjs';
import { frontEndMounted, makeProfile, setMasterPassword, startApp, unlockWith, waitUntil } from '../harness.mjs';

const password = 'yenileme-parola-7';
const dayMs = 86_400_000;
// The page's waits (the key derivation of the master password among them) on a loaded machine.
const patient = { timeoutMs: 60_000 };
let profile;
let app;
let daemon;
let noticesFile;

const notices = () =>
  fs.existsSync(noticesFile) ? fs.readFileSync(noticesFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [];

const dueIn7 = new Date(Date.now() + 7 * dayMs).toISOString().slice(0, 10);
const domain = {
  name: 'yakinda-bitiyor.com',
  registrar: null,
  domainOwner: 'bizde',
  domainPrice: 10,
  domainCurrency: 'USD',
  domainDate: dueIn7,
  hostingProvider: null,
  hostingOwner: 'yok',
  hostingPrice: 0,
  hostingCurrency: 'USD',
  hostingDate: null,
  mailProvider: null,
  mailOwner: 'yok',
  mailPrice: 0,
  mailCurrency: 'USD',
  mailDate: null,
  notes: '',
  whatsapp: '',
  id: 1,
};

before(async () => {
  profile = await makeProfile();
  noticesFile = path.join(profile.dir, 'notices.jsonl');
  daemon = await startFakeService(process.env.NOTIFY_DAEMON, [noticesFile]);
  // The first run: the master password and the stored domain, then a quit.
  const first = await startApp({ profile });
  try {
    await first.waitFor(frontEndMounted, patient);
    await setMasterPassword(first, password, patient);
    await first.execute(
      `localStorage.setItem('velora:lang', 'tr');
       localStorage.setItem('velora:v1', JSON.stringify({ notes: [], folders: [], domains: [arguments[0]], finance: [], bookmarks: [], vault: [], work: [] }));
       location.reload();`,
      [domain],
    );
    await first.waitFor(frontEndMounted, patient);
    await first.waitFor(`document.querySelector('.lock-screen .lock-input') !== null`, patient);
  } finally {
    await first.stop();
  }
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted, patient);
});

after(async () => {
  await app?.stop();
  await daemon?.stop();
  await profile?.remove();
});

test('unlocking announces a domain due in 7 days within 15 s', async () => {
  assert.deepEqual(notices(), []);
  await unlockWith(app, password, patient);
  const unlockedAt = Date.now();
  await waitUntil(() => notices().length > 0, { timeoutMs: 15_000, intervalMs: 100 }).catch(() => {
    throw new Error(`no notice within 15 s of the unlock\napp's error output:\n${app.stderr()}`);
  });
  assert.ok(Date.now() - unlockedAt <= 15_000);
  assert.deepEqual(
    notices().map((n) => [n.summary, n.body]),
    [[`Domain yenilemesi — ${domain.name}`, `7 gün kaldı (${dueIn7})`]],
  );
});
