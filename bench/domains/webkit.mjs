// The same measurement as list.mjs in WebKitGTK, the desktop shell's engine: the test build of the shell showing
// the built front end, keys typed through the display server, clicks through WebDriver, the page read through
// WebDriver. Usage (under a display and a session bus): node bench/domains/webkit.mjs AUTOMATION_EXE
import { makeProfile, pressKeys, setMasterPassword, startApp, unlockWith, frontEndMounted } from '../../tests/e2e/harness.mjs';
import { benchDomains, count } from './data.mjs';
import { installProbe, plainHeader, report, searchField, shownRows, sortableHeaders } from './probe.mjs';

const [executable] = process.argv.slice(2);
const rounds = Number(process.env.BENCH_ROUNDS ?? 15);
const password = 'bench-parola-1';

const profile = await makeProfile();
const app = await startApp({ profile, executable });

async function timed(selector, type, tableChanges, act) {
  const before = await app.execute('window.__domainBench.arm(...arguments); return window.__domainBench.results.length;', [
    selector,
    type,
    tableChanges,
  ]);
  await act();
  await app.waitFor(`window.__domainBench.results.length > ${before}`, { intervalMs: 5 });
  return app.execute('return window.__domainBench.results.at(-1)');
}

// Stores `domains`, opens the domain screen on them, and times keys in the search field and header clicks.
async function measure(domains) {
  await app.execute(
    `localStorage.setItem('velora:lang', 'tr');
     localStorage.setItem('velora:v1', JSON.stringify({ notes: [], folders: [], domains: arguments[0], finance: [], bookmarks: [], vault: [], work: [] }));
     location.reload();`,
    [domains],
  );
  await app.waitFor(frontEndMounted);
  await unlockWith(app, password);
  await app.click('.rail .rail-btn[aria-label="Domain"]');
  await app.waitFor(`document.querySelector('.domains-screen .crm-row') !== null`, { timeoutMs: 30000 });
  await app.execute(`${installProbe}; return true;`);
  const [window] = app.nativeWindows();

  const results = { search: [], bare: [], sort: [], plain: [] };
  for (let i = 0; i < rounds; i++) {
    for (const [name, selector] of [['search', searchField], ['bare', '#bench-bare']]) {
      await app.click(selector);
      for (const key of ['k', 'BackSpace']) {
        results[name].push(await timed(selector, 'keydown', name === 'search', () => pressKeys(window, key)));
      }
    }
  }
  // A short list is drawn whole, each row at its own height.
  const shown = await app.execute(`return ${domains.length >= 200 ? shownRows : "document.querySelectorAll('.crm-row').length"}`);
  if (shown !== domains.length) throw new Error(`the table holds ${shown} rows after the search, not ${domains.length}`);

  for (let i = 0; i < rounds; i++) {
    const header = sortableHeaders[i % sortableHeaders.length];
    results.sort.push(await timed(header, 'click', true, () => app.click(header)));
    results.plain.push(await timed(plainHeader, 'click', false, () => app.click(plainHeader)));
  }
  return results;
}

try {
  await app.waitFor(frontEndMounted);
  await setMasterPassword(app, password);
  // The first run writes its records a moment after the lock screen is up; the domains go in after them.
  await app.waitFor(`localStorage.getItem('velora:v1') !== null`);
  const large = await measure(benchDomains());
  // The baseline: the same screen with 20 domains, where the table costs next to nothing.
  const small = await measure(benchDomains(20));
  report(`WebKitGTK (the shell's test build), ${count} domains`, rounds, large, small);
} finally {
  await app.stop();
  await profile.remove();
}
