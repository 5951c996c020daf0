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

describe('the bridge is the top frame\'s alone', () => {
  // Commands a foreign script would want: where the records live, the backup itself, the login item.
  const wanted = [
    ['app_data_folder', {}],
    ['plugin:fs|read_text_file', { path: 'data-backup.json' }],
    ['plugin:autostart|is_enabled', {}],
  ];

  // Run in the document the session is switched to: every way to post a command that document has of its own,
  // and what each got. A document with nothing to post to answers at once.
  const probe = `const done = arguments[arguments.length - 1];
    const handlers = window.webkit && window.webkit.messageHandlers;
    const handler = handlers && handlers.velora;
    const shim = window.__VELORA__;
    const attempts = [];
    for (const [cmd, args] of arguments[0]) {
      if (handler) attempts.push(handler.postMessage(JSON.stringify({ cmd, args }))
        .then((v) => 'answered ' + cmd + ': ' + v, (e) => 'refused ' + cmd + ': ' + e.message));
      if (shim) attempts.push(shim.invoke(cmd, args).then((v) => 'answered ' + cmd + ': ' + v, (e) => 'refused ' + cmd + ': ' + e));
    }
    Promise.all(attempts).then((answers) => done({ origin: self.origin, handler: typeof handler, shim: typeof shim, answers }));`;

  const probeHere = () => app.session.command('POST', '/execute/async', { script: probe, args: [wanted] });

  // A frame of the app's own origin shares the top page's objects by the web's same-origin rule, which is why
  // the page's policy keeps script out of frames; what no frame has is a handler or a bridge of its own.
  const frames = [
    ['a srcdoc frame', `f.srcdoc = '<p>srcdoc</p>';`, 'velora://localhost'],
    ['an about:blank frame', `f.src = 'about:blank';`, 'velora://localhost'],
    ['a sandboxed frame', `f.sandbox = 'allow-scripts';`, 'null'],
  ];

  for (const [label, setUp, origin] of frames) {
    test(`${label} has nothing to post a command to`, async (t) => {
      await app.execute(`const f = document.createElement('iframe'); f.id = 'probe-frame'; ${setUp}
        document.body.append(f);`);
      await app.waitFor(`document.getElementById('probe-frame').contentWindow !== null`);
      try {
        await app.switchToFrame('#probe-frame');
        const seen = await probeHere();
        t.diagnostic(JSON.stringify(seen));
        assert.deepEqual(seen, { origin, handler: 'undefined', shim: 'undefined', answers: [] });
      } finally {
        await app.switchToFrame(null);
        await app.execute(`document.getElementById('probe-frame').remove();`);
      }
    });
  }

  test('a sandboxed frame cannot reach the top page\'s bridge either', async () => {
    await app.execute(`const f = document.createElement('iframe'); f.id = 'probe-frame'; f.sandbox = 'allow-scripts';
      document.body.append(f);`);
    try {
      await app.switchToFrame('#probe-frame');
      const reach = await app.execute(`const tries = { shim: () => parent.__VELORA__, handler: () => parent.webkit.messageHandlers };
        return Object.entries(tries).map(([name, get]) => { try { get(); return name + ' reached'; } catch (e) { return name + ' ' + e.name; } });`);
      assert.deepEqual(reach, ['shim SecurityError', 'handler SecurityError']);
    } finally {
      await app.switchToFrame(null);
      await app.execute(`document.getElementById('probe-frame').remove();`);
    }
  });

  test('window.open gives no document, even on a user\'s click', async () => {
    const handles = await app.windowHandles();
    await app.execute(`window.__opened = [window.open('about:blank'), window.open('')].map((w) => w === null);
      const b = document.createElement('button'); b.id = 'opener'; b.textContent = 'aç';
      b.style.cssText = 'position:fixed;left:20px;top:140px;padding:10px;z-index:9999';
      b.onclick = () => window.__opened.push(window.open('about:blank', '_blank') === null);
      document.body.append(b);`);
    await app.click('#opener');
    await app.waitFor('window.__opened.length === 3');
    assert.deepEqual(await app.execute('return window.__opened;'), [true, true, true]);
    // A window the engine made anyway would have to answer the same probe.
    for (const handle of (await app.windowHandles()).filter((h) => !handles.includes(h))) {
      await app.switchToWindow(handle);
      const seen = await probeHere();
      await app.switchToWindow(handles[0]);
      assert.deepEqual(seen.answers, [], `a new window was answered: ${seen.answers}`);
    }
    await app.execute(`document.getElementById('opener').remove();`);
  });

  test('the top frame itself is still answered', async () => {
    const answers = await app.executeAsync(`return Promise.all([
      window.__VELORA__.invoke('app_data_folder', {}), window.__VELORA__.invoke('plugin:autostart|is_enabled', {})]);`);
    assert.deepEqual(answers, [profile.appDataDir, false]);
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
