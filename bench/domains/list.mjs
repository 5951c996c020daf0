// The domain screen with 2,000 domains in Chromium against the built front end: a key press in the search field
// and a click on a sortable header, each timed from the event to the next painted frame and to the table settled.
// The baseline is the same measurement on a bare input and a plain header in the same page. Usage:
// node bench/domains/list.mjs [DIST_DIR] (another build of the front end, to hold two builds side by side).
import { openApp } from '../../ui/browser-tests/app.mjs';
import { openDomainScreen } from '../../ui/browser-tests/domainSession.mjs';
import { benchDomains, count } from './data.mjs';
import { installProbe, plainHeader, report, searchField, shownRows, sortableHeaders } from './probe.mjs';

const [dist] = process.argv.slice(2);
const rounds = Number(process.env.BENCH_ROUNDS ?? 15);
const password = 'bench-parola-1';

// One event on the element, timed by the probe; resolves with its result.
async function timed(page, selector, type, tableChanges, act) {
  const before = await page.evaluate(
    ([s, t, c]) => {
      window.__domainBench.arm(s, t, c);
      return window.__domainBench.results.length;
    },
    [selector, type, tableChanges],
  );
  await act();
  await page.waitForFunction((n) => window.__domainBench.results.length > n, before);
  return page.evaluate(() => window.__domainBench.results.at(-1));
}

const app = await openApp({ dist });
const { page } = app;
try {
  await openDomainScreen(page, password, { domains: benchDomains() });
  await page.locator('.sec-head').getByText(`${count} kayıt`, { exact: false }).waitFor();
  await page.locator('.crm-row').first().waitFor();
  await page.evaluate(installProbe);

  const results = { search: [], bare: [], sort: [], plain: [] };
  // One narrowing key ("k": a third of the names) and the key that widens back to all 2,000.
  for (let i = 0; i < rounds; i++) {
    for (const [name, selector] of [['search', searchField], ['bare', '#bench-bare']]) {
      await page.focus(selector);
      for (const key of ['k', 'Backspace']) {
        results[name].push(await timed(page, selector, 'keydown', name === 'search', () => page.keyboard.press(key)));
      }
    }
  }
  const shown = await page.evaluate(shownRows);
  if (shown !== count) throw new Error(`the table holds ${shown} rows after the search, not ${count}`);

  for (let i = 0; i < rounds; i++) {
    const header = sortableHeaders[i % sortableHeaders.length];
    results.sort.push(await timed(page, header, 'click', true, () => page.click(header)));
    results.plain.push(await timed(page, plainHeader, 'click', false, () => page.click(plainHeader)));
  }
  report(`Chromium, ${count} domains`, rounds, results);
} finally {
  await app.close();
}
