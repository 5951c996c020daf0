// Attacks from inside the app's own page, in the real shell: script that is not the app's own must never reach
// a command, a script's click opens nothing, and nothing is saved without the save dialog.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { frontEndMounted, makeProfile, startApp, waitUntil } from '../harness.mjs';

let profile;
let app;
let autostartEntry;

before(async () => {
  profile = await makeProfile();
  autostartEntry = path.join(profile.env.XDG_CONFIG_HOME, 'autostart', 'dev.norvik.velora.desktop');
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
  // Everything a foreign script manages to tell the page, and every policy violation the page sees.
  await app.execute(`window.__reports = []; window.__violations = [];
    window.addEventListener('message', (e) => window.__reports.push(String(e.data)));
    document.addEventListener('securitypolicyviolation', (e) => window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));`);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

// What the shell reports on standard error when it refuses something, from the nth report on.
const refusals = () => app.stderr().split('\n').filter((line) => line.includes('refused a '));

// A script that, once it runs, asks the bridge to switch start at login on and to read the backup, and tells
// the page what it got.
const attack = `
  const post = (cmd, args) => window.webkit.messageHandlers.velora.postMessage(JSON.stringify({ cmd, args }));
  Promise.allSettled([post('plugin:autostart|enable', {}), post('plugin:fs|read_text_file', { path: 'data-backup.json' })])
    .then((r) => parent.postMessage('reached ' + JSON.stringify(r.map((x) => x.status + ':' + (x.value ?? x.reason))), '*'));`;

// Waits until the page or the shell shows that the attempt was stopped, or until the attack reports back.
async function outcomeOf(start, refusalsBefore) {
  await start();
  return waitUntil(async () => {
    const page = await app.execute('return { reports: window.__reports, violations: window.__violations };');
    if (page.reports.length > 0) return { reached: page.reports };
    const refused = refusals().slice(refusalsBefore);
    if (page.violations.length > 0 || refused.length > 0) return { stopped: [...page.violations, ...refused] };
    return null;
  });
}

async function expectNothingReached(t, outcome) {
  assert.equal(outcome.reached, undefined, `the attack reached the bridge: ${outcome.reached}`);
  t.diagnostic(`stopped by: ${outcome.stopped.join(' | ')}`);
  assert.equal(fs.existsSync(autostartEntry), false);
  await app.execute('window.__violations.length = 0; document.querySelectorAll("iframe").forEach((f) => f.remove());');
}

describe('foreign script never reaches a command', () => {
  test('a sandboxed srcdoc frame', async (t) => {
    const outcome = await outcomeOf(
      () => app.execute(`const f = document.createElement('iframe'); f.sandbox = 'allow-scripts';
        f.srcdoc = '<script>' + arguments[0] + '</' + 'script>'; document.body.append(f);`, [attack]),
      refusals().length,
    );
    await expectNothingReached(t, outcome);
  });

  test('a sandboxed frame of a blob document', async (t) => {
    const outcome = await outcomeOf(
      () => app.execute(`const page = new Blob(['<script>' + arguments[0] + '</' + 'script>'], { type: 'text/html' });
        const f = document.createElement('iframe'); f.sandbox = 'allow-scripts'; f.src = URL.createObjectURL(page);
        document.body.append(f);`, [attack]),
      refusals().length,
    );
    await expectNothingReached(t, outcome);
  });

  test('an inline script injected into the page', async (t) => {
    const outcome = await outcomeOf(
      () => app.execute(`const s = document.createElement('script');
        s.textContent = "window.__VELORA__.invoke('plugin:autostart|enable', {}).then(() => window.postMessage('reached', '*'))";
        document.head.append(s);`),
      refusals().length,
    );
    await expectNothingReached(t, outcome);
  });

  test('the app page comes with its policy and itself still calls the bridge', async () => {
    const policy = await app.executeAsync(`return (await fetch('/index.html')).headers.get('content-security-policy');`);
    assert.match(policy, /^default-src 'self'; script-src 'self'; /);
    assert.match(policy, /frame-src 'none'/);
    assert.equal(await app.executeAsync(`return window.__VELORA__.invoke('plugin:app|version', {});`), '0.6.2');
  });
});

describe('only a user opens addresses', () => {
  const addLink = (id, href, target) => app.execute(`const a = document.createElement('a');
    a.id = arguments[0]; a.href = arguments[1]; a.target = arguments[2]; a.textContent = arguments[0];
    a.style.cssText = 'position:fixed;left:20px;top:60px;padding:10px;background:#fff;z-index:9999';
    document.body.append(a);`, [id, href, target]);

  test("a script's click on a new-window link and its synthetic Ctrl-click open nothing", async () => {
    // A listener of the page's own, behind the shell's, sees whether the shell took the click for itself.
    await app.execute(`window.__taken = {};
      window.addEventListener('click', (e) => { window.__taken[e.target.id] = e.defaultPrevented; });`);
    await addLink('scripted', 'https://example.com/scripted', '_blank');
    await app.execute(`document.getElementById('scripted').click();`);
    await addLink('scripted-mail', 'mailto:ekip@example.com', '');
    await app.execute(`document.getElementById('scripted-mail').dispatchEvent(
      new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: true, button: 0 }));`);
    // A user's click on the same kind of link is taken and opened.
    await addLink('real', 'https://example.com/real', '_blank');
    await app.click('#real');
    await waitUntil(() => profile.openedUrls().includes('https://example.com/real'));
    assert.deepEqual(await app.execute('return window.__taken;'), { scripted: false, 'scripted-mail': false, real: true });
    assert.deepEqual(profile.openedUrls(), ['https://example.com/real']);
    await app.execute(`for (const id of ['scripted', 'scripted-mail', 'real']) document.getElementById(id).remove();`);
  });
});

describe('downloads', () => {
  test('a blob link with a download name saves nothing, even when the user clicks it', async () => {
    const before = refusals().length;
    await app.execute(`const a = document.createElement('a'); a.id = 'leak';
      a.href = URL.createObjectURL(new Blob(['gizli kayıtlar'], { type: 'text/plain' })); a.download = 'kacak.txt';
      a.textContent = 'indir'; a.style.cssText = 'position:fixed;left:20px;top:100px;padding:10px;background:#fff;z-index:9999';
      document.body.append(a);`);
    await app.click('#leak');
    await waitUntil(() => refusals().slice(before).some((l) => /refused a (download|navigation): blob:/.test(l)));
    const saved = fs.readdirSync(profile.dir, { recursive: true }).filter((name) => name.endsWith('kacak.txt'));
    assert.deepEqual(saved, []);
    await app.execute(`document.getElementById('leak').remove();`);
  });
});
