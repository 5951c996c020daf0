// Window main and the menu-bar icon, driven from outside as a desktop would: the window's close request over X,
// a second launch, and the tray host's calls over D-Bus (Activate, the menu's click events, the tooltip); and the
// update commands as the page reaches them.
// Run through scripts/suites/e2e-tray.sh (a display, a private session bus and the X helper).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import {
  frontEndMounted,
  makeProfile,
  profileEnv,
  releaseExecutable,
  runExecutable,
  startApp,
  waitUntil,
} from '../harness.mjs';
import { activate, clickMenuItem, menuItems, tooltipOf, trayItemOf } from '../tray.mjs';

const xWindow = process.env.X_WINDOW;
const title = 'Velora CRM';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// "viewable", "unmapped" (hidden) or "absent".
const windowState = () => execFileSync(xWindow, ['state', title], { encoding: 'utf8' }).trim();
const requestClose = () => execFileSync(xWindow, ['close', title]);

const settles = { timeoutMs: 15000, intervalMs: 100 };
const waitForWindow = (state) => waitUntil(() => windowState() === state, settles);

// Process ids of the children of a process (the web engine's helpers, for the app).
function childrenOf(pid) {
  const out = execFileSync('ps', ['-o', 'pid=', '--ppid', String(pid)], { encoding: 'utf8' }).trim();
  return out ? out.split(/\s+/).map(Number) : [];
}

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

// A started app with its front end up and its icon on the bus; quit and cleaned up after the test.
async function launch(t) {
  const profile = await makeProfile();
  const app = await startApp({ profile });
  t.after(async () => {
    await app.stop();
    await profile.remove();
  });
  await app.waitFor(frontEndMounted);
  await waitForWindow('viewable');
  const item = await waitUntil(() => trayItemOf(app.pid), settles);
  return { app, profile, item };
}

describe('window main', () => {
  test('closing hides it while the page runs on with its state; a second launch shows it again', async (t) => {
    const { app, profile } = await launch(t);
    await app.execute('window.__kept = "still here"; setInterval(() => { window.__ticks = (window.__ticks || 0) + 1; }, 50);');
    requestClose();
    await waitForWindow('unmapped');
    // Hidden pages have their timers slowed down, never stopped.
    const ticks = await app.execute('return window.__ticks');
    await sleep(2500);
    assert.ok((await app.execute('return window.__ticks')) > ticks, 'the page runs on while hidden');
    assert.equal(app.child.exitCode, null);

    const second = await runExecutable(releaseExecutable, [], { env: profileEnv(profile) });
    assert.equal(second.code, 0);
    await waitForWindow('viewable');
    assert.equal(await app.execute('return window.__kept'), 'still here', 'the page was not reloaded');
  });
});

describe('menu-bar icon', () => {
  test('has the two fixed items, and Activate and "Göster / Gizle" each toggle the window', async (t) => {
    const { app, item } = await launch(t);
    assert.deepEqual(menuItems(item).map((m) => m.label), ['Göster / Gizle', 'Çıkış']);
    assert.equal(tooltipOf(item), 'Velora CRM');
    for (const toggle of [() => activate(item), () => clickMenuItem(item, 'Göster / Gizle')]) {
      toggle();
      await waitForWindow('unmapped');
      toggle();
      await waitForWindow('viewable');
    }
    // The page hears of the shown window a moment after the display maps it.
    await app.waitFor('document.visibilityState === "visible"');
  });

  test('shows the tooltip the page sets', async (t) => {
    const { app, item } = await launch(t);
    await app.executeAsync('await window.__VELORA__.invoke("set_tray_tooltip", { text: "ornek.com · 3 gün" });');
    assert.equal(tooltipOf(item), 'ornek.com · 3 gün');
  });

  for (const shown of [true, false]) {
    test(`"Çıkış" ends the app with status 0 while the window is ${shown ? 'shown' : 'hidden'}, storage kept`, async (t) => {
      const { app, profile, item } = await launch(t);
      await app.execute('localStorage.setItem("velora:tray-quit", "kept")');
      if (!shown) {
        requestClose();
        await waitForWindow('unmapped');
      }
      const helpers = childrenOf(app.pid);
      assert.ok(helpers.length > 0, 'the web engine runs helper processes');
      clickMenuItem(item, 'Çıkış');
      assert.deepEqual(await app.exited, { code: 0, signal: null });
      // Through the page's own exit request, the hidden page's too, not the shell's wait running out.
      assert.ok(app.stderr().includes('quit: the page made its writes and asked to exit'), app.stderr());
      // They write the last storage changes as they end: a relaunch before that would read older data.
      assert.deepEqual(helpers.filter(alive), [], 'no helper outlives the app');

      const next = await startApp({ profile });
      try {
        await next.waitFor(frontEndMounted);
        assert.equal(await next.execute('return localStorage.getItem("velora:tray-quit")'), 'kept');
      } finally {
        await next.stop();
      }
    });
  }
});

describe('update service', () => {
  // In the test environment a check ends at the loopback proxy instead of reaching the configured feed host.
  test('answers the page: a check fails on loopback, an unknown update is refused', async (t) => {
    const { app } = await launch(t);
    const outcome = (body) =>
      app.executeAsync(`try { return { ok: await ${body} }; } catch (e) { return { error: String(e) }; }`);
    const check = await outcome(`window.__VELORA__.invoke('plugin:updater|check', {})`);
    assert.match(check.error ?? '', /download failed: https:\/\/.*\/latest\.json.*(127\.0\.0\.1|proxy|connect)/i);
    const install = await outcome(`window.__VELORA__.invoke('plugin:updater|download_and_install', { rid: 12345 })`);
    assert.equal(install.error, 'no such update');
  });
});
