// The domain screen with 2,000 domains in Chromium against the built front end: a key press in the search field
// and a click on a sortable header, each timed from the input event to the first frame painted after it. The
// baseline is the same measurement on a bare input and a plain header in the same page.
import { openApp } from '../../ui/browser-tests/app.mjs';
import { openDomainScreen } from '../../ui/browser-tests/domainSession.mjs';

const count = 2000;
const rounds = Number(process.env.BENCH_ROUNDS ?? 15);
const password = 'bench-parola-1';

const words = ['kirmizi', 'mavi', 'yesil', 'atlas', 'deniz', 'orman', 'gunes', 'bulut', 'kaya', 'nehir', 'ekin', 'lale'];
const tlds = ['com', 'com.tr', 'net', 'org', 'io'];
const registrars = ['Namecheap', 'Spaceship', 'GoDaddy', 'Natro', null];
const owners = ['bizde', 'müşteride', 'yok'];

function day(offset) {
  return new Date(Date.UTC(2026, 0, 1) + offset * 86_400_000).toISOString().slice(0, 10);
}

function domains() {
  return Array.from({ length: count }, (_, i) => ({
    name: `${words[i % words.length]}-${words[(i * 7) % words.length]}${i}.${tlds[i % tlds.length]}`,
    registrar: registrars[i % registrars.length],
    domainOwner: i % 3 === 0 ? 'müşteride' : 'bizde',
    domainPrice: (i % 40) + 0.99,
    domainCurrency: i % 4 === 0 ? 'TRY' : 'USD',
    domainDate: i % 11 === 0 ? null : day((i * 37) % 800 - 200),
    hostingProvider: i % 2 ? 'Hostinger' : null,
    hostingOwner: owners[i % 3],
    hostingPrice: i % 3 === 2 ? 0 : 60 + (i % 9),
    hostingCurrency: 'USD',
    hostingDate: i % 3 === 2 ? null : day((i * 13) % 500),
    mailProvider: i % 5 === 0 ? 'Google Workspace' : null,
    mailOwner: owners[(i + 1) % 3],
    mailPrice: i % 3 === 0 ? 0 : 6,
    mailCurrency: 'EUR',
    mailDate: i % 3 === 0 ? null : day((i * 17) % 400),
    notes: '',
    whatsapp: '',
    nameservers: null,
    ip: null,
    panelUrl: i % 6 === 0 ? `panel${i}.ornek.com` : null,
    id: i + 1,
  }));
}

// Installed in the page: resolves with the time from the next input or click on `target` to the first frame
// painted after the page handled it.
const installTimer = () => {
  window.__settled = (target, type) =>
    new Promise((resolve) => {
      const start = (event) => {
        const t0 = event.timeStamp;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now() - t0);
          channel.port2.postMessage(null);
        });
      };
      target.addEventListener(type, start, { once: true, capture: true });
    });
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function timed(page, selector, type, act) {
  const pending = page.evaluate(
    ([s, t]) => {
      window.__pending = window.__settled(document.querySelector(s), t);
    },
    [selector, type],
  );
  await pending;
  await act();
  return page.evaluate(() => window.__pending);
}

const app = await openApp();
const { page } = app;
try {
  await openDomainScreen(page, password, { domains: domains() });
  await page.locator('.sec-head').getByText(`${count} kayıt`, { exact: false }).waitFor();
  await page.locator('.crm-row').first().waitFor();
  await page.evaluate(installTimer);
  await page.evaluate(() => {
    const bare = document.createElement('input');
    bare.id = 'bench-bare';
    bare.style.cssText = 'position:fixed;left:0;bottom:0;width:80px;z-index:5';
    document.body.append(bare);
  });

  const search = 'input[placeholder="Domain ara…"]';
  const keys = { search: [], bare: [] };
  // One narrowing key ("k": a third of the names) and the key that widens back to all 2,000.
  for (let i = 0; i < rounds; i++) {
    for (const [name, selector] of [['search', search], ['bare', '#bench-bare']]) {
      await page.focus(selector);
      keys[name].push(await timed(page, selector, 'input', () => page.keyboard.press('k')));
      keys[name].push(await timed(page, selector, 'input', () => page.keyboard.press('Backspace')));
    }
  }
  // Rows drawn plus the rows the empty space stands in for: the whole list is back after the last Backspace.
  const shown = await page.evaluate(() => {
    const rows = [...document.querySelectorAll('.table-scroll tbody tr')];
    const heights = new Set(rows.filter((r) => r.classList.contains('crm-row')).map((r) => Math.round(r.getBoundingClientRect().height)));
    if (heights.size !== 1) throw new Error(`rows of several heights: ${[...heights]}`);
    const [height] = heights;
    return rows.reduce((n, r) => n + (r.classList.contains('crm-row') ? 1 : Math.round(r.getBoundingClientRect().height / height)), 0);
  });
  if (shown !== count) throw new Error(`the table holds ${shown} rows after the search, not ${count}`);

  const clicks = { sort: [], plain: [] };
  const header = (text) => `th:nth-child(${text})`;
  // Domain (2), Toplam (12) and Domain Tarihi (5) are sortable; Kuruluş (3) is not.
  const sortable = [2, 12, 5];
  for (let i = 0; i < rounds; i++) {
    const column = sortable[i % sortable.length];
    clicks.sort.push(await timed(page, header(column), 'click', () => page.click(header(column))));
    clicks.plain.push(await timed(page, header(3), 'click', () => page.click(header(3))));
  }

  const ms = (v) => `${v.toFixed(1)} ms`;
  console.log(`domains: ${count} rows, ${rounds} rounds`);
  console.log(`search key press → table settled: median ${ms(median(keys.search))} (goal < 16 ms); bare input ${ms(median(keys.bare))}`);
  console.log(`sort header click → table settled: median ${ms(median(clicks.sort))} (goal < 50 ms); plain header ${ms(median(clicks.plain))}`);
} finally {
  await app.close();
}
