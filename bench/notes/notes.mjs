// Notes screen timings in Chromium against the built front end with 5,000 notes: a key press in the search box
// until the list has settled (painted), a click on a row until its editor shows, and, as the baseline of the
// plain-text cache, the same search run over the same notes with every body parsed afresh on each key press.
import { serveDist, startBrowser } from '../../ui/browser-tests/harness.mjs';
import { makeNotes } from './data.mjs';

const password = 'bench-parola-1';
const rounds = Number(process.env.BENCH_ROUNDS ?? 5);
// One word a round, so each round types texts the list has not seen yet.
const words = ['toplantı', 'müşteri', 'fatura', 'hosting', 'sözleşme', 'kampanya', 'güncelleme', 'destek'];

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (ms) => `${ms.toFixed(2)} ms`;

const server = await serveDist();
const browser = await startBrowser();
try {
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  await page.setViewportSize({ width: 1180, height: 780 });
  await page.goto(server.url);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByText('Devam etmek için parolanı gir').waitFor();
  const { notes, folders } = makeNotes(5000);
  await page.evaluate(
    ([n, f]) => localStorage.setItem('velora:v1', JSON.stringify({ notes: n, folders: f, domains: [], finance: [], bookmarks: [], vault: [], work: [] })),
    [notes, folders],
  );
  await page.reload();
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.note-item').first().waitFor();

  // Two laps from the event that starts an action: "settled", once the work it started (the store, React's
  // render and commit) is done and the page's style and layout are brought up to date, and "painted", at the
  // first moment after the next frame was drawn, which adds the wait for that frame.
  await page.evaluate(() => {
    window.__laps = [];
    let started = 0;
    const begin = (event) => {
      started = performance.now();
      const t0 = started;
      requestAnimationFrame(() => setTimeout(() => window.__laps.push({ kind: `${event.type}:painted`, ms: performance.now() - t0 }), 0));
    };
    // React finishes a discrete update in a microtask queued during the event; this one runs after it.
    const settle = (event) =>
      queueMicrotask(() => {
        document.querySelector('.notes-layout').getBoundingClientRect();
        void document.body.offsetHeight;
        window.__laps.push({ kind: `${event.type}:settled`, ms: performance.now() - started });
      });
    document.addEventListener('keydown', begin, true);
    document.addEventListener('input', settle);
    document.addEventListener('click', begin, true);
    document.addEventListener('click', settle);
  });
  const takeLaps = () => page.evaluate(() => window.__laps.splice(0));
  const settle = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
  const lapsOf = (laps, kind) => laps.filter((l) => l.kind === kind).map((l) => l.ms);

  const search = page.getByPlaceholder('Notlarda ara…');
  await search.click();
  await takeLaps();
  const keyLaps = [];
  const keyPainted = [];
  const idlePainted = [];
  for (let r = 0; r < rounds; r++) {
    const word = words[r % words.length];
    for (const ch of word) {
      await page.keyboard.type(ch);
      await settle();
    }
    for (let i = 0; i < word.length; i++) {
      await page.keyboard.press('Backspace');
      await settle();
    }
    const laps = await takeLaps();
    keyLaps.push(...lapsOf(laps, 'input:settled'));
    keyPainted.push(...lapsOf(laps, 'keydown:painted'));
    // The baseline: keys that move the caret and change nothing, through the same frames.
    for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowLeft', 'ArrowRight']) {
      await page.keyboard.press(key);
      await settle();
    }
    idlePainted.push(...lapsOf(await takeLaps(), 'keydown:painted'));
  }
  const listed = await page.locator('.note-item').count();

  // The same search with the cache bypassed: every body parsed again on each key press, as the list would do
  // without it.
  const uncached = await page.evaluate(
    ([texts, times]) => {
      const notes = JSON.parse(localStorage.getItem('velora:v1')).notes;
      const plain = (html) => {
        const t = document.createElement('template');
        t.innerHTML = html;
        return t.content.textContent ?? '';
      };
      const laps = [];
      for (let r = 0; r < times; r++) {
        const text = texts[r % texts.length];
        const queries = [];
        for (let i = 1; i <= text.length; i++) queries.push(text.slice(0, i));
        for (let i = text.length - 1; i >= 0; i--) queries.push(text.slice(0, i));
        for (const q of queries) {
          const t0 = performance.now();
          const low = q.toLowerCase();
          notes.filter((n) => !n.deleted && !n.archived && (n.title.toLowerCase().includes(low) || (!n.locked && plain(n.body).toLowerCase().includes(low))));
          laps.push(performance.now() - t0);
        }
      }
      return laps;
    },
    [words, rounds],
  );

  await search.fill('');
  await settle();
  const rows = page.locator('.note-item');
  const clickLaps = [];
  const clickPainted = [];
  for (let i = 0; i < rounds * 4; i++) {
    const row = rows.nth(1 + ((i * 3) % 30));
    const title = await row.locator('.ni-title').textContent();
    await takeLaps();
    await row.click();
    // Shown: the editor column holds this note's editor.
    await page.waitForFunction((t) => document.querySelector('.main-editor .doc-title')?.value === t, title);
    await settle();
    const laps = await takeLaps();
    clickLaps.push(...lapsOf(laps, 'click:settled'));
    clickPainted.push(...lapsOf(laps, 'click:painted'));
  }

  const keyMedian = median(keyLaps);
  const uncachedMedian = median(uncached);
  console.log(`notes: ${notes.length} notes (${listed} rows drawn at a time)`);
  console.log(`search key press → list settled: median ${fmt(keyMedian)} over ${keyLaps.length} presses (goal < 16 ms)`);
  console.log(`  → painted at the next frame: median ${fmt(median(keyPainted))}; baseline, a key that changes nothing: median ${fmt(median(idlePainted))}`);
  console.log(`the same search with the plain-text cache bypassed (every body parsed per press): median ${fmt(uncachedMedian)}`);
  console.log(`cache bypassed / key press settled: ${(uncachedMedian / keyMedian).toFixed(1)}×`);
  console.log(`row click → its editor shown (settled): median ${fmt(median(clickLaps))} over ${clickLaps.length} clicks (goal < 50 ms)`);
  console.log(`  → painted at the next frame: median ${fmt(median(clickPainted))}`);
} finally {
  await browser.close();
  await server.close();
}
