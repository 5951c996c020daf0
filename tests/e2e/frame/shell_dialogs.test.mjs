// The shell's own dialogs in the real shell. On a Turkish desktop (its locale built here, LANGUAGE naming Turkish as
// some desktops set it) the message box after "Güncellemeleri denetle" and the save dialog speak the app's
// language, English or Turkish, in their titles and buttons. And a text of megabytes handed to a dialog is cut
// before the toolkit lays it out, so the dialog shows at once. The test build writes each dialog's texts to standard
// error; the titles are read from the display.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  frontEndMounted,
  makeProfile,
  pressKeys,
  setMasterPassword,
  startApp,
  unlockWith,
  waitUntil,
} from '../harness.mjs';
import { turkishDesktop } from '../turkishDesktop.mjs';

const password = 'diyalog-parola-5';
// The page's waits (the key derivation of the master password among them) on a loaded machine.
const patient = { timeoutMs: 60_000 };
let profile;
let app;
let localeMissing = null;

before(async () => {
  profile = await makeProfile();
  const desktop = turkishDesktop(profile);
  if (desktop.missing) {
    localeMissing = desktop.missing;
    return;
  }
  app = await startApp({ profile, env: desktop.env });
  await app.waitFor(frontEndMounted, patient);
  await setMasterPassword(app, password, patient);
  await unlockWith(app, password, patient);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

// The lines after `prefix: ` that the shell has written so far.
const reports = (prefix) =>
  app.stderr().split('\n').map((line) => line.split(`${prefix}: `)[1]).filter((r) => r !== undefined);

async function nextReport(prefix, act) {
  const seen = reports(prefix).length;
  await act();
  return waitUntil(() => reports(prefix)[seen], { timeoutMs: 30_000 });
}

// The dialog's window, once it is gone again after `keys`.
async function dismiss(dialog, ...keys) {
  pressKeys(dialog, ...keys);
  await waitUntil(() => !app.nativeWindows().some((w) => w.id === dialog.id), { timeoutMs: 20_000 });
}

async function openSettingsTab(n) {
  if (!(await app.execute(`return document.querySelector('.settings-box') !== null`))) {
    await app.click('.rail-btn[aria-label="Settings"], .rail-btn[aria-label="Ayarlar"]');
    await app.waitFor(`document.querySelector('.settings-box')`);
  }
  await app.click(`.set-nav .set-tab:nth-child(${n})`);
}

async function switchTo(lang) {
  await openSettingsTab(1);
  await app.click(`.set-pane .set-btns .pill-btn:${lang === 'tr' ? 'first-child' : 'last-child'}`);
  await app.waitFor(`document.documentElement.lang === '${lang}'`);
}

describe('on a Turkish desktop', () => {
  const cases = [
    { lang: 'en', title: 'Update', ok: 'OK', save: 'Save', cancel: 'Cancel' },
    { lang: 'tr', title: 'Güncelleme', ok: 'Tamam', save: 'Kaydet', cancel: 'İptal' },
  ];
  for (const { lang, title, ok, save, cancel } of cases) {
    test(`with the app in ${lang} the update check's message box and the save dialog speak ${lang}`, async (t) => {
      if (localeMissing) return t.skip(localeMissing);
      await switchTo(lang);
      // The update server cannot be reached here: the check says so in a message box.
      await openSettingsTab(6);
      const box = await nextReport('message box', () => app.click('.set-pane .pill-btn'));
      assert.match(box, new RegExp(`^${ok} \\(`));
      const boxWindow = await app.waitForDialog({ timeoutMs: 20_000 });
      assert.equal(boxWindow.name, title);
      await dismiss(boxWindow, 'Return');

      // The save dialog as every export opens it: a file name and its type, no title of the page's own.
      const dialog = await nextReport('save dialog', () =>
        app.execute(`window.__saved = undefined;
          window.__VELORA__.invoke('plugin:dialog|save', { defaultPath: 'domainler.csv', filters: [{ name: 'CSV', extensions: ['csv'] }] })
            .then((path) => { window.__saved = path; });`),
      );
      assert.equal(dialog, `${save}|${cancel}|${save}`);
      const saveWindow = await app.waitForDialog({ timeoutMs: 20_000 });
      assert.equal(saveWindow.name, save);
      await dismiss(saveWindow, 'Escape');
      assert.equal(await app.waitFor(`window.__saved === null`), true);
    });
  }
});

// 16 MiB of text, in a button the shell draws and in the messages of both kinds of box: each shows at once, its
// message cut to at most 64 KiB and a label to at most 4 KiB, in whole characters ("ş" is two bytes) and ending in
// "…" to show it was cut.
const huge = `'ş'.repeat(8 * 1024 * 1024)`;
const cut = (text, limit) => Buffer.byteLength(text) <= limit && Buffer.byteLength(text) > limit - 4 && text.endsWith('ş…');

test('a dialog given 16 MiB of text shows it cut, at once', async (t) => {
  if (localeMissing) return t.skip(localeMissing);
  await app.executeAsync(`await window.__VELORA__.invoke('set_shell_language', { lang: 'tr', texts: { ok: ${huge} } });`);
  const buttons = await nextReport('page box', () =>
    app.execute(`window.__answer = undefined;
      setTimeout(() => { window.__answer = confirm(${huge}); }, 0);`),
  );
  const [cancelLabel, okLabel] = buttons.split('|');
  assert.equal(cancelLabel, 'İptal');
  assert.ok(cut(okLabel, 4096), `${Buffer.byteLength(okLabel)} bytes: …${okLabel.slice(-4)}`);
  const [, textBytes] = /^(\d+) bytes$/.exec(reports('page box text').at(-1));
  assert.ok(Number(textBytes) <= 65536 && Number(textBytes) > 65536 - 4, textBytes);
  await dismiss(await app.waitForDialog({ timeoutMs: 20_000 }), 'Escape');
  assert.equal(await app.waitFor('window.__answer === false'), true);

  const box = await nextReport('message box', () =>
    app.execute(`window.__pressed = undefined;
      window.__VELORA__.invoke('plugin:dialog|message', { title: 'Uzun', message: ${huge}, okLabel: 'Tamam' })
        .then((label) => { window.__pressed = label; });`),
  );
  const [, label, messageBytes] = /^(.*) \((\d+) bytes of text\)$/.exec(box);
  assert.equal(label, 'Tamam');
  assert.ok(Number(messageBytes) <= 65536 && Number(messageBytes) > 65536 - 4, messageBytes);
  await dismiss(await app.waitForDialog({ timeoutMs: 20_000 }), 'Return');
  assert.equal(await app.waitFor(`window.__pressed`), 'Tamam');
});
