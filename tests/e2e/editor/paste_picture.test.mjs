// A picture another X client owns on the clipboard, as a screenshot tool leaves it, pasted into a note in the real
// shell: with Ctrl+V and with the context menu's paste. The web engine's paste event carries none of it, so this
// goes through the shell's own read of the clipboard.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs, { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { artifactsDir, frontEndMounted, makeProfile, pressKeys, repoRoot, setMasterPassword, startApp, unlockWith, waitUntil } from '../harness.mjs';

const password = 'resim-parola-7';
const picture = path.join(repoRoot, 'ui/browser-tests/fixtures/red-square.png');
const pictureUrl = `data:image/png;base64,${readFileSync(picture).toString('base64')}`;
let profile;
let app;
let owner = null;

const mainWindow = () => app.nativeWindows()[0];
const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
const offered = () => {
  try {
    return execFileSync('xclip', ['-selection', 'clipboard', '-t', 'TARGETS', '-o'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 2000 });
  } catch {
    return '';
  }
};

// xclip holds the clipboard in the foreground until it is killed, so the app reads from another client.
async function ownClipboard() {
  owner = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', 'image/png', '-i', picture], { stdio: 'ignore' });
  await waitUntil(() => offered().includes('image/png'));
}

const pictures = `document.querySelectorAll('.tiptap img').length`;
const pastedPictures = `return [...document.querySelectorAll('.tiptap img')].filter((img) => img.getAttribute('src') === arguments[0]).length`;

// An empty note, its body focused.
async function freshNote(title) {
  await app.click('button[aria-label="New note"], button[aria-label="Yeni not"]');
  await app.waitFor(`document.querySelector('.doc-title')?.value === ''`);
  await app.execute(`const t = document.querySelector('.doc-title'); t.focus();`);
  xdotool('type', '--delay', '25', title);
  await app.click('.tiptap');
  pressKeys(mainWindow(), 'ctrl+End');
}

const menuReports = () =>
  app.stderr().split('\n').map((line) => /context menu: (.*)$/.exec(line)?.[1]).filter((r) => r !== undefined);

// A right click at the end of the body's last block, then the menu's paste chosen with the keyboard, as the menu
// lists it (the test build reports each menu's items in order).
async function pasteFromContextMenu() {
  const [x, y] = await app.execute(`const r = document.querySelector('.tiptap > :last-child').getBoundingClientRect();
    return [Math.round(r.right - 4), Math.round(r.top + r.height / 2)];`);
  const window = mainWindow();
  xdotool('windowfocus', '--sync', window.id);
  xdotool('mousemove', '--window', window.id, String(x), String(y));
  const seen = menuReports().length;
  xdotool('click', '3');
  const items = (await waitUntil(() => menuReports()[seen])).split(' ');
  assert.ok(items.includes('paste'), items.join(' '));
  for (let i = 0; i <= items.indexOf('paste'); i++) xdotool('key', 'Down');
  xdotool('key', 'Return');
}

async function resize(width, height) {
  execFileSync('xdotool', ['windowsize', '--sync', mainWindow().id, String(width), String(height)]);
  await app.waitFor(`innerWidth === ${width} && innerHeight === ${height}`);
}

before(async () => {
  profile = await makeProfile();
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
  await setMasterPassword(app, password);
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('.tiptap') !== null`);
  await ownClipboard();
});

after(async () => {
  owner?.kill();
  await app?.stop();
  await profile?.remove();
});

describe('a picture on the clipboard', () => {
  test('Ctrl+V puts it into the note, and the caret after it', async () => {
    await freshNote('Ctrl V');
    pressKeys(mainWindow(), 'ctrl+v');
    await app.waitFor(`${pictures} === 1`);
    xdotool('type', '--delay', '25', 'sonra');
    await app.waitFor(`document.querySelector('.tiptap').textContent.includes('sonra')`);
    assert.equal(await app.execute(pastedPictures, [pictureUrl]), 1);
  });

  test('the context menu\'s paste puts it into the note too', async () => {
    await freshNote('Menu');
    await pasteFromContextMenu();
    await app.waitFor(`${pictures} === 1`);
    assert.equal(await app.execute(pastedPictures, [pictureUrl]), 1);
  });

  test('screenshots of a pasted picture in both languages, at the default and the smallest size', async () => {
    await fs.promises.mkdir(artifactsDir, { recursive: true });
    for (const lang of ['tr', 'en']) {
      await app.execute(`localStorage.setItem('velora:lang', arguments[0]); location.reload();`, [lang]);
      await app.waitFor(frontEndMounted);
      await unlockWith(app, password);
      await app.waitFor(`document.querySelector('.note-item') !== null`);
      await app.execute(`[...document.querySelectorAll('.note-item')]
        .find((row) => row.querySelector('.ni-title')?.textContent === 'Ctrl V').click();`);
      await app.waitFor(`document.querySelector('.doc-title')?.value === 'Ctrl V' && ${pictures} === 1`);
      await app.execute(`document.querySelector('.tiptap img').scrollIntoView({ block: 'center' });`);
      await app.screenshot(`pasted-picture-${lang}.png`);
      await resize(900, 620);
      await app.screenshot(`pasted-picture-${lang}-900.png`);
      await resize(1180, 780);
    }
  });
});
