// The desktop shell as a user meets it: window main with the embedded front end, storage that survives a
// restart, a second launch, and the tool-server mode without any display.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { startCpuHog } from './cpuHog.mjs';
import {
  appForSuite,
  frontEndMounted,
  makeProfile,
  nativeWindowsOf,
  pngSize,
  pressKeys,
  profileEnv,
  releaseExecutable,
  repoRoot,
  runExecutable,
  startApp,
  typeText,
  waitUntil,
} from './harness.mjs';

function distFiles() {
  const dist = path.join(repoRoot, 'dist');
  return fs
    .readdirSync(dist, { recursive: true })
    .filter((name) => fs.statSync(path.join(dist, name)).isFile())
    .map((name) => ({ key: `/${name.split(path.sep).join('/')}`, bytes: fs.readFileSync(path.join(dist, name)) }));
}

describe('window main', () => {
  const running = appForSuite();

  test('shows the front end from the app origin at its configured size', async () => {
    // The first screen is drawn once the verifier's file has been read, which may come after the mount.
    await running.app.waitFor(`document.querySelector('#root').textContent.length > 0`);
    const page = await running.app.execute(`return {
      href: location.href, title: document.title, secure: isSecureContext, subtle: !!(crypto && crypto.subtle),
      width: innerWidth, height: innerHeight, root: document.querySelector('#root').textContent }`);
    assert.equal(page.href, 'velora://localhost/index.html');
    assert.equal(page.title, 'Velora CRM');
    assert.equal(page.secure, true);
    assert.equal(page.subtle, true);
    assert.deepEqual([page.width, page.height], [1180, 780]);
    assert.ok(page.root.length > 0);
    // The embedded fonts arrive with a type the view accepts.
    const fonts = await running.app.executeAsync(
      `await document.fonts.ready; return [...document.fonts].filter((f) => f.status === 'loaded').length;`,
    );
    assert.ok(fonts > 0);
    await running.app.waitFor('document.body.innerText.trim().length > 0');
    assert.deepEqual(pngSize(await running.app.screenshot('window-main.png')), { width: 1180, height: 780 });
  });

  test('serves every built file byte for byte, and the page for unknown paths', async () => {
    const files = distFiles();
    const served = await running.app.executeAsync(
      `const out = {};
       for (const key of arguments[0]) {
         const r = await fetch(key);
         const bytes = new Uint8Array(await r.arrayBuffer());
         let sum = 0;
         for (const b of bytes) sum = (sum * 31 + b) >>> 0;
         out[key] = { status: r.status, length: bytes.length, sum, type: r.headers.get('content-type') };
       }
       return out;`,
      [[...files.map((f) => f.key), '/no/such/deep/link']],
    );
    const checksum = (bytes) => bytes.reduce((sum, b) => (sum * 31 + b) >>> 0, 0);
    for (const { key, bytes } of files) {
      assert.equal(served[key].status, 200, key);
      assert.equal(served[key].length, bytes.length, key);
      assert.equal(served[key].sum, checksum(bytes), key);
      if (key.endsWith('.js')) assert.match(served[key].type, /^text\/javascript/, key);
    }
    const page = files.find((f) => f.key === '/index.html');
    assert.equal(served['/no/such/deep/link'].sum, checksum(page.bytes));
    assert.match(served['/no/such/deep/link'].type, /^text\/html/);
  });

  test('never leaves the app origin and never opens a second window', async () => {
    const popupRefused = await running.app.execute(`window.__violations = [];
      document.addEventListener('securitypolicyviolation', (e) => window.__violations.push(e.blockedURI));
      const f = document.createElement('iframe'); f.src = 'https://example.com/frame'; document.body.append(f);
      const popup = window.open('https://example.com/popup');
      location.href = 'https://example.com/';
      return popup === null;`);
    assert.equal(popupRefused, true);
    await waitUntil(() => running.app.stderr().includes('refused a navigation: https://example.com/'));
    await running.app.waitFor(`window.__violations.some((u) => u.startsWith('https://example.com'))`);
    assert.equal(await running.app.execute('return location.href'), 'velora://localhost/index.html');
    assert.equal((await running.app.windowHandles()).length, 1);
    // A script's own navigation is no user action: nothing reaches the system handler.
    assert.deepEqual(running.profile.openedUrls(), []);
    await running.app.execute('document.querySelectorAll("iframe").forEach((f) => f.remove())');
  });

  test('hands a new-window link to the system handler and stays on the page', async () => {
    await running.app.execute(`const a = document.createElement('a');
      a.id = 'e2e-link'; a.href = 'https://example.com/handbook'; a.target = '_blank'; a.textContent = 'handbook';
      a.style.cssText = 'position:fixed;left:20px;top:20px;padding:10px;background:#fff;z-index:9999';
      document.body.append(a);`);
    await running.app.click('#e2e-link');
    const end = Date.now() + 5000;
    while (!running.profile.openedUrls().includes('https://example.com/handbook') && Date.now() < end) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.ok(running.profile.openedUrls().includes('https://example.com/handbook'), running.profile.openedUrls().join(','));
    assert.equal(await running.app.execute('return location.href'), 'velora://localhost/index.html');
    assert.equal((await running.app.windowHandles()).length, 1);
    await running.app.execute('document.getElementById("e2e-link").remove()');
  });

  test('grants the app page notifications and nothing else', async () => {
    const answers = await running.app.executeAsync(`
      const notification = await Notification.requestPermission();
      const location = await new Promise((resolve) =>
        navigator.geolocation.getCurrentPosition(() => resolve('granted'), (e) => resolve('refused ' + e.code)));
      return { notification, location };`);
    assert.deepEqual(answers, { notification: 'granted', location: 'refused 1' });
  });
});

describe('page boxes', () => {
  const running = appForSuite();

  test('alert shows a dialog and the script goes on at once', async () => {
    await running.app.execute(`window.__after = false; setTimeout(() => { alert('Yedek okunamadı'); window.__after = true; }, 0)`);
    const dialog = await running.app.waitForDialog();
    assert.equal(await running.app.waitFor('window.__after'), true);
    pressKeys(dialog, 'Return');
  });

  test('confirm gives false on Cancel and the prompt gives the typed text, the page waiting for each', async () => {
    await running.app.execute(`window.__answers = null; setTimeout(() => {
      const confirmed = confirm('Yedek geri yüklensin mi?');
      const link = prompt('Bağlantı adresi', 'https://');
      window.__answers = { confirmed, link };
    }, 0)`);
    pressKeys(await running.app.waitForDialog(), 'Escape');
    // The confirmation is answered; the prompt now holds the page.
    await new Promise((resolve) => setTimeout(resolve, 300));
    const prompt = await running.app.waitForDialog();
    pressKeys(prompt, 'ctrl+a');
    typeText(prompt, 'https://example.com/x');
    pressKeys(prompt, 'Return');
    assert.deepEqual(await running.app.waitFor('window.__answers'), { confirmed: false, link: 'https://example.com/x' });
  });
});

describe('local storage', () => {
  test('what the page stored is there after Ctrl+Q and a new start', async () => {
    const profile = await makeProfile();
    try {
      const first = await startApp({ profile });
      await first.waitFor(frontEndMounted);
      await first.execute(`localStorage.setItem('velora:e2e', 'kalıcı değer ' + 'x'.repeat(1000))`);
      // Quit with Ctrl+Q, the keyboard's quit.
      pressKeys(first.nativeWindows()[0], 'ctrl+q');
      assert.deepEqual(await first.exited, { code: 0, signal: null });
      await first.stop();
      assert.ok(fs.existsSync(path.join(profile.appDataDir, 'webdata')));

      const second = await startApp({ profile });
      try {
        await second.waitFor(frontEndMounted);
        const value = await second.execute(`return localStorage.getItem('velora:e2e')`);
        assert.equal(value, 'kalıcı değer ' + 'x'.repeat(1000));
      } finally {
        await second.stop();
      }
    } finally {
      await profile.remove();
    }
  });
});

describe('second launch', () => {
  test('exits 0 and shows the running window', async () => {
    const profile = await makeProfile();
    const app = await startApp({ profile });
    try {
      await app.waitFor(frontEndMounted);
      const second = await runExecutable(releaseExecutable, [], { env: profileEnv(profile) });
      assert.equal(second.timedOut, false);
      assert.equal(second.code, 0, second.stderr);
      assert.equal(await app.execute('return document.visibilityState'), 'visible');
      assert.equal((await app.windowHandles()).length, 1);
      // The first instance is untouched and still quits cleanly.
      assert.equal(app.child.exitCode, null);
    } finally {
      assert.deepEqual(await app.stop(), { code: 0, signal: null });
      await profile.remove();
    }
  });
});

// A start of the release executable on the profile, with how it ended once it has.
function launch(profile) {
  const child = spawn(releaseExecutable, [], { env: profileEnv(profile), stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  const exited = once(child, 'exit').then(([code, signal]) => ({ code, signal, stderr }));
  return { child, exited, showedWindow: false };
}

const within = (promise, ms, what) =>
  Promise.race([promise, new Promise((_, reject) => setTimeout(() => reject(new Error(what)), ms))]);

describe('two launches at the same moment', () => {
  test('one keeps the data folder and shows the one window; the other ends with 0 and shows none', async () => {
    const profile = await makeProfile();
    const hog = startCpuHog();
    const launches = [];
    try {
      for (let round = 1; round <= 20; round++) {
        const pair = [launch(profile), launch(profile)];
        launches.push(...pair);
        const ended = within(
          Promise.race(pair.map((l) => l.exited.then(() => l))),
          60000,
          `round ${round}: both launches still run after 60 s`,
        );
        // Which of the two shows a window, looked at until one of them has ended and the other shows its window.
        let survivor = null;
        let done = false;
        ended.then(() => { done = true; }, () => { done = true; });
        const watch = (async () => {
          const end = Date.now() + 90000;
          while (Date.now() < end) {
            for (const l of pair) if (l.child.exitCode === null && nativeWindowsOf(l.child.pid).length > 0) l.showedWindow = true;
            if (done && survivor?.showedWindow) return;
            await new Promise((resolve) => setTimeout(resolve, 50));
          }
        })();
        const first = await ended;
        survivor = pair.find((l) => l !== first);
        await watch;
        const firstEnd = await first.exited;
        assert.deepEqual([firstEnd.code, firstEnd.signal], [0, null], `round ${round}: ${firstEnd.stderr}`);
        assert.equal(first.showedWindow, false, `round ${round}: the launch that ended showed a window`);
        assert.equal(survivor.child.exitCode, null, `round ${round}: the other launch keeps running`);
        assert.equal(nativeWindowsOf(survivor.child.pid).length, 1, `round ${round}: it shows its window`);
        survivor.child.kill('SIGTERM');
        const end = await within(survivor.exited, 60000, `round ${round}: SIGTERM did not end the app`);
        assert.deepEqual([end.code, end.signal], [0, null], `round ${round}: ${end.stderr}`);
      }
    } finally {
      for (const l of launches) if (l.child.exitCode === null && l.child.signalCode === null) l.child.kill('SIGKILL');
      await hog.stop();
      await profile.remove();
    }
  });
});

describe('a launch that cannot reach the running app', () => {
  test('opens no window on its data folder and ends with 0', async () => {
    const profile = await makeProfile();
    const running = launch(profile);
    // The same data folder, but a session bus that is not there: no hand-over can reach the running app.
    const env = profileEnv(profile, { DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(profile.dir, 'no-bus')}` });
    let late = null;
    try {
      await waitUntil(() => nativeWindowsOf(running.child.pid).length === 1, { timeoutMs: 60000 });
      late = spawn(releaseExecutable, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
      let stderr = '';
      late.stderr.on('data', (chunk) => {
        stderr += chunk;
      });
      const ended = once(late, 'exit');
      let showedWindow = false;
      const deadline = Date.now() + 90000;
      while (late.exitCode === null && late.signalCode === null && Date.now() < deadline) {
        if (nativeWindowsOf(late.pid).length > 0) showedWindow = true;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      const [code, signal] = await within(ended, 90000, 'the late launch still runs after 90 s');
      assert.equal(showedWindow, false, 'the late launch showed a window');
      assert.deepEqual([code, signal], [0, null], stderr);
      assert.match(stderr, /already running on this data folder/);
      assert.equal(nativeWindowsOf(running.child.pid).length, 1);
    } finally {
      if (late && late.exitCode === null) late.kill('SIGKILL');
      running.child.kill('SIGTERM');
      await within(running.exited, 60000, 'SIGTERM did not end the app');
      await profile.remove();
    }
  });
});

describe('tool-server mode', () => {
  test('starts and ends without a display, a bus or any desktop part', async () => {
    const profile = await makeProfile();
    try {
      const env = profileEnv(profile);
      for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'GDK_BACKEND']) delete env[name];
      for (const args of [['--mcp'], ['first', 'second', '--mcp'], ['--mcp', '--mcp']]) {
        const result = await runExecutable(releaseExecutable, args, { env, timeoutMs: 10000 });
        assert.equal(result.timedOut, false, args.join(' '));
        assert.equal(result.code, 0, `${args.join(' ')}: ${result.stderr}`);
        assert.equal(result.stderr, '');
      }
      // No web view ever existed: no web-data folder was made.
      assert.equal(fs.existsSync(path.join(profile.appDataDir, 'webdata')), false);
    } finally {
      await profile.remove();
    }
  });
});

describe('desktop mode without a display', () => {
  test('ends with status 101 and one line on standard error', async () => {
    const profile = await makeProfile();
    try {
      const env = profileEnv(profile);
      for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'GDK_BACKEND']) delete env[name];
      const result = await runExecutable(releaseExecutable, [], { env, timeoutMs: 10000 });
      assert.equal(result.timedOut, false);
      assert.equal(result.code, 101, result.stderr);
      assert.equal(result.stderr, 'Velora CRM cannot start: no display is set (DISPLAY or WAYLAND_DISPLAY)\n');
    } finally {
      await profile.remove();
    }
  });
});
