// The engine's context menu in the real shell, opened with a real right click: no navigation item anywhere,
// editing items in text fields and on selected text, and the note row's own menu untouched. The test build
// writes each menu it is about to show, trimmed, to standard error ("context menu: copy select-all").
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';

import { frontEndMounted, makeProfile, setMasterPassword, startApp, unlockWith, waitUntil } from '../harness.mjs';

let profile;
let app;

// On the notes screen of an unlocked app, where a note row has a menu of its own.
before(async () => {
  profile = await makeProfile();
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
  await setMasterPassword(app, 'parola-1234');
  await unlockWith(app, 'parola-1234');
  await app.waitFor(`document.querySelector('.note-item') !== null`);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });

const menuReports = () =>
  app.stderr().split('\n').map((line) => /context menu: (.*)$/.exec(line)?.[1]).filter((r) => r !== undefined);

// Moves the display's pointer over the element (its middle, or `dx` pixels from its left edge).
async function pointAt(css, dx) {
  const [x, y] = await app.execute(`const r = document.querySelector(arguments[0]).getBoundingClientRect();
    return [Math.round(arguments[1] === null ? r.left + r.width / 2 : r.left + arguments[1]), Math.round(r.top + r.height / 2)];`,
  [css, dx ?? null]);
  const window = app.nativeWindows().find((w) => w.name === 'Velora CRM');
  xdotool('windowfocus', '--sync', window.id);
  xdotool('mousemove', '--window', window.id, String(x), String(y));
}

// A right click where the pointer is; resolves with the report it caused.
async function rightClick() {
  const seen = menuReports().length;
  xdotool('click', '3');
  return waitUntil(() => menuReports()[seen]);
}

async function dismissMenu() {
  const seen = menuReports().filter((r) => r === 'dismissed').length;
  xdotool('key', 'Escape');
  await waitUntil(() => menuReports().filter((r) => r === 'dismissed').length > seen);
}

const place = (html) => app.execute(`const box = document.createElement('div'); box.id = 'probe-box';
  box.style.cssText = 'position:fixed;left:400px;top:200px;width:320px;height:160px;z-index:2147483647;background:#fff';
  box.innerHTML = arguments[0]; document.body.append(box);`, [html]);
const unplace = () => app.execute(`document.getElementById('probe-box').remove();`);

describe('the engine\'s context menu', () => {
  test('bare page shows no menu at all', async () => {
    await place('<div id="blank" style="width:200px;height:100px"></div>');
    await pointAt('#blank');
    assert.equal(await rightClick(), 'none');
    await unplace();
  });

  test('a text field keeps its editing items', async () => {
    await place('<input id="field" value="bir metin" style="width:280px;font-size:18px">');
    await app.execute(`const f = document.getElementById('field'); f.focus(); f.select();`);
    await pointAt('#field');
    const shown = await rightClick();
    await dismissMenu();
    await unplace();
    const items = shown.split(' ');
    for (const wanted of ['cut', 'copy', 'paste', 'select-all']) assert.ok(items.includes(wanted), shown);
    assert.ok(items.every((item) => ['cut', 'copy', 'paste', 'paste-as-plain-text', 'delete', 'select-all'].includes(item)), shown);
  });

  test('selected text keeps Copy alone', async () => {
    await place('<p id="text" style="font-size:24px;margin:0;user-select:text;-webkit-user-select:text">Seçili cümle</p>');
    // A user's double click selects the word under the pointer; the right click then falls inside it.
    await pointAt('#text', 30);
    xdotool('click', '--repeat', '2', '--delay', '80', '1');
    await app.waitFor(`String(getSelection()) === 'Seçili'`);
    const shown = await rightClick();
    await dismissMenu();
    await unplace();
    assert.equal(shown, 'copy');
  });

  test('a note row still opens the app\'s own menu, and the engine shows none', async () => {
    const seen = menuReports().length;
    await pointAt('.note-item');
    xdotool('click', '3');
    await app.waitFor(`document.querySelector('.ctx-menu .ctx-item') !== null`);
    await app.execute(`document.querySelector('.ctx-backdrop').click();`);
    await app.waitFor(`document.querySelector('.ctx-menu') === null`);
    // A later right click on bare page is reported; whatever the row made the engine ask for came before it.
    // Once it has shown a menu, the engine asks again for a click the page took, with nothing in it.
    await place('<div id="blank" style="width:200px;height:100px"></div>');
    await pointAt('#blank');
    await rightClick();
    await unplace();
    const reports = menuReports().slice(seen);
    assert.ok(reports.length >= 1 && reports.every((r) => r === 'none'), reports.join(', '));
  });
});
