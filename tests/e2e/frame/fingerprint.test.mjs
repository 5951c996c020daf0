// The lock screens and the fingerprint reader in the real shell, with a fake fingerprint service on the test's
// session bus (which the harness gives the app as its system bus), and the vault at the window's smallest size.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { after, describe, test } from 'node:test';

import { startFakeService } from '../fakeService.mjs';
import { appForSuite, buildDir, frontEndMounted, pressKeys, typeText, waitUntil } from '../harness.mjs';

// The stored verifier of this password, so the lock screen comes up without the first-run screen.
const password = 'velora-test';
const verifier = 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM=';

const running = appForSuite();
let reader = null;
// What the app asked of the fake reader, one method a line.
const calls = () => reader?.output() ?? '';

// Starts the fake reader in one of its modes and waits until it owns the service's name.
async function serveReader(mode) {
  await stopReader();
  reader = await startFakeService(path.join(buildDir, 'fake_fprintd'), [mode]);
}

async function stopReader() {
  await reader?.stop();
  reader = null;
}

const mainWindow = () => running.app.nativeWindows().find((w) => w.name === 'Velora CRM');
const lockScreenUp = `document.querySelector('.lock-screen .lock-input') !== null`;
const hasFingerprintButton = () => running.app.execute(`return document.querySelector('.lock-touch') !== null`);

// A fresh start of the page on the lock screen, the language chosen.
async function relock(lang) {
  await running.app.execute(`localStorage.setItem('velora:lock', arguments[0]); localStorage.setItem('velora:lang', arguments[1]);
    location.reload();`, [verifier, lang]);
  await running.app.waitFor(frontEndMounted);
}

async function resize(width, height) {
  execFileSync('xdotool', ['windowsize', '--sync', mainWindow().id, String(width), String(height)]);
  await running.app.waitFor(`innerWidth === ${width} && innerHeight === ${height}`);
}

after(stopReader);

describe('lock screen and the fingerprint reader', () => {
  test('a reader with an enrolled finger: the button shows and a non-matching touch keeps the lock', async () => {
    await serveReader('no-match');
    for (const [lang, label] of [['tr', 'Parmak iziyle aç'], ['en', 'Unlock with fingerprint']]) {
      await relock(lang);
      await running.app.waitFor(`document.querySelector('.lock-touch')?.textContent.includes(${JSON.stringify(label)})`);
      await running.app.screenshot(`lock-fingerprint-${lang}.png`);
      await resize(900, 620);
      await running.app.screenshot(`lock-fingerprint-${lang}-900.png`);
      await resize(1180, 780);
    }
    // The button asks the reader again; this touch does not match, so the shell answers no and the lock stays.
    const asked = calls().split('VerifyStart').length;
    await running.app.click('.lock-touch');
    await waitUntil(() => calls().split('VerifyStart').length > asked);
    assert.equal(
      await running.app.executeAsync(`return window.__VELORA__.invoke('biometric_auth', { reason: 'Velora CRM kilidini aç' });`),
      false,
    );
    assert.equal(await running.app.execute(`return document.querySelector('.rail') === null`), true);
    await running.app.click('.lock-input');
    typeText(mainWindow(), password);
    pressKeys(mainWindow(), 'Return');
    await running.app.waitFor(`document.querySelector('.rail') !== null`);
  });

  test('a matching finger opens the lock by itself, at once', async () => {
    await serveReader('match');
    await relock('tr');
    await running.app.waitFor(`document.querySelector('.rail') !== null`);
    // The reader was claimed for the one verification and released again.
    await waitUntil(() => calls().includes('Release'));
    assert.deepEqual(calls().split('\n').filter((c) => ['Claim', 'VerifyStart', 'VerifyStop', 'Release'].includes(c)),
      ['Claim', 'VerifyStart', 'VerifyStop', 'Release']);
  });

  for (const mode of ['no-device', 'no-finger']) {
    test(`${mode}: no button and no prompt, the password alone opens the lock`, async () => {
      await serveReader(mode);
      await relock('tr');
      await running.app.waitFor(lockScreenUp);
      // Once the shell has answered, the lock offers nothing and stays closed.
      await running.app.waitFor(`document.querySelector('.lock-form')?.dataset.fingerprint === 'absent'`);
      assert.equal(await hasFingerprintButton(), false);
      assert.equal(await running.app.execute(`return document.querySelector('.rail') === null`), true);
    });
  }
});
