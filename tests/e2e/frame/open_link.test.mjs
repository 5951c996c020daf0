// A link opened from the links screen on a system with no browser at all: the shell's opener fails, and the window
// says so instead of doing nothing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { frontEndMounted, makeProfile, setMasterPassword, startApp, unlockWith } from '../harness.mjs';

const password = 'baglanti-ac-4';
let profile;
let app;

// The system's shared data without its application entries: no program handles web addresses, as on a machine
// where no browser is installed. Everything else (schemas, icons, the MIME database) stays where GTK finds it.
function shareWithoutApplications(dir) {
  const share = path.join(dir, 'share');
  fs.mkdirSync(share, { recursive: true });
  for (const entry of fs.readdirSync('/usr/share')) {
    if (entry !== 'applications') fs.symlinkSync(path.join('/usr/share', entry), path.join(share, entry));
  }
  return share;
}

before(async () => {
  profile = await makeProfile();
  fs.rmSync(path.join(profile.env.XDG_CONFIG_HOME, 'mimeapps.list'));
  fs.rmSync(path.join(profile.env.XDG_DATA_HOME, 'applications'), { recursive: true });
  const bookmark = { id: 'b-panel', title: 'Panel', url: 'https://panel.example/giris', group: 'Genel', note: '' };
  const records = { notes: [], folders: [], domains: [], finance: [], bookmarks: [bookmark], vault: [], work: [] };
  fs.mkdirSync(profile.appDataDir, { recursive: true, mode: 0o700 });
  fs.writeFileSync(path.join(profile.appDataDir, 'data-backup.json'), JSON.stringify(records), { mode: 0o600 });

  app = await startApp({ profile, env: { XDG_DATA_DIRS: shareWithoutApplications(profile.dir) } });
  await app.waitFor(frontEndMounted);
  await app.click('.lang-toggle button:first-child');
  await app.waitFor(`document.body.innerText.includes('Ana parolanı belirle')`);
  await setMasterPassword(app, password);
  await unlockWith(app, password);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

test('"Webde aç" with no browser installed shows that the link could not be opened', async () => {
  await app.click('.rail-btn[aria-label="Bağlantılar"]');
  await app.waitFor(`document.querySelector('.crm-row .row-open') !== null`);
  assert.equal(await app.execute(`return document.querySelector('.notice')`), null);
  await app.click('.crm-row .row-open');
  await app.waitFor(`document.querySelector('.notice')?.textContent === 'Bağlantı açılamadı'`);
  await app.screenshot('frame-open-link-failed.png');
  assert.deepEqual(profile.openedUrls(), []);
});
