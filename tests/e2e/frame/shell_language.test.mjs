// The shell's own pieces speak the app's language, not the desktop's: on a Turkish desktop (its locale built here,
// LANGUAGE naming Turkish as some desktops set it) the app switched to English shows its confirmation box and a
// text field's edit menu in English, and switched back, in Turkish. The test build writes each box's buttons and
// each edit menu's labels to standard error.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';

import { frontEndMounted, makeProfile, pressKeys, startApp, waitUntil } from '../harness.mjs';
import { turkishDesktop } from '../turkishDesktop.mjs';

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
  await app.waitFor(frontEndMounted);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });

// The lines after `prefix` that the shell has written so far.
const reports = (prefix) =>
  app.stderr().split('\n').map((line) => line.split(`${prefix}: `)[1]).filter((r) => r !== undefined);

async function nextReport(prefix, act) {
  const seen = reports(prefix).length;
  await act();
  return waitUntil(() => reports(prefix)[seen], { timeoutMs: 20000 });
}

// The lock screen's TR/EN pill, as a user switches.
async function switchTo(lang) {
  await app.click(`.lang-toggle button:${lang === 'tr' ? 'first-child' : 'last-child'}`);
  await app.waitFor(`document.documentElement.lang === '${lang}'`);
  // The page tells the shell, which hands the language on to the web engine as well.
  await app.waitFor(`navigator.language === '${lang === 'en' ? 'en-US' : 'tr-TR'}'`);
}

async function confirmButtons() {
  const buttons = await nextReport('page box', () =>
    app.execute(`window.__answer = undefined;
      setTimeout(() => { window.__answer = confirm('Mevcut tüm veriler bu yedekle değiştirilecek. Devam edilsin mi?'); }, 0);`),
  );
  pressKeys(await app.waitForDialog({ timeoutMs: 20000 }), 'Escape');
  assert.equal(await app.waitFor('window.__answer === false'), true);
  return buttons;
}

async function editMenuLabels() {
  await app.execute(`const f = document.createElement('input'); f.id = 'probe-field'; f.value = 'bir metin';
    f.style.cssText = 'position:fixed;left:400px;top:200px;width:280px;font-size:18px;z-index:2147483647';
    document.body.append(f); f.focus(); f.select();`);
  const [x, y] = await app.execute(`const r = document.getElementById('probe-field').getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`);
  const window = app.nativeWindows()[0];
  xdotool('windowfocus', '--sync', window.id);
  xdotool('mousemove', '--window', window.id, String(x), String(y));
  const labels = await nextReport('context menu labels', () => xdotool('click', '3'));
  const dismissed = reports('context menu').filter((r) => r === 'dismissed').length;
  xdotool('key', 'Escape');
  await waitUntil(() => reports('context menu').filter((r) => r === 'dismissed').length > dismissed);
  await app.execute(`document.getElementById('probe-field').remove();`);
  return labels.split('|');
}

describe('on a Turkish desktop', () => {
  const cases = [
    { lang: 'en', buttons: 'Cancel|OK', menu: ['Cut', 'Copy', 'Paste', 'Select all'] },
    { lang: 'tr', buttons: 'İptal|Tamam', menu: ['Kes', 'Kopyala', 'Yapıştır', 'Tümünü seç'] },
  ];
  for (const { lang, buttons, menu } of cases) {
    test(`the app in ${lang} shows its confirmation box and edit menu in ${lang}`, async (t) => {
      if (localeMissing) return t.skip(localeMissing);
      await switchTo(lang);
      assert.equal(await confirmButtons(), buttons);
      const labels = await editMenuLabels();
      for (const label of menu) assert.ok(labels.includes(label), labels.join('|'));
    });
  }
});
