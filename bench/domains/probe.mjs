// In-page probe, installed as a string so both engines (Chromium through playwright, WebKit through WebDriver)
// run the same code. `arm(selector, type, tableChanges)` times the next `type` event on the element: `frame` is the time from
// the event to the first frame painted after it (a frame callback, then a message, which runs once that frame is
// out); with `tableChanges`, `settled` is the time to the first frame painted after the table changed.
// Results land in window.__domainBench.results in the order of the events.
export const installProbe = `(() => {
  const afterPaint = (done) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now());
    channel.port2.postMessage(null);
  });
  const bench = { results: [] };
  bench.arm = (selector, type, tableChanges) => {
    const target = document.querySelector(selector);
    const table = document.querySelector('.table-scroll');
    const result = {};
    let waiting = tableChanges ? 2 : 1;
    const finish = () => { if (--waiting === 0) bench.results.push(result); };
    target.addEventListener(type, (event) => {
      const start = event.timeStamp;
      if (tableChanges) {
        const observer = new MutationObserver(() => {
          observer.disconnect();
          afterPaint((t) => { result.settled = t - start; finish(); });
        });
        observer.observe(table, { childList: true, subtree: true, attributes: true, characterData: true });
      }
      afterPaint((t) => { result.frame = t - start; finish(); });
    }, { once: true, capture: true });
  };
  window.__domainBench = bench;
  // A bare input beside the screen's own field: the baseline of a key press.
  const bare = document.createElement('input');
  bare.id = 'bench-bare';
  bare.style.cssText = 'position:fixed;left:0;bottom:0;width:80px;z-index:5';
  document.body.append(bare);
})()`;

// Rows drawn plus the rows the empty space stands in for: the whole list is shown.
export const shownRows = `(() => {
  const rows = [...document.querySelectorAll('.table-scroll tbody tr')];
  const heights = new Set(rows.filter((r) => r.classList.contains('crm-row')).map((r) => Math.round(r.getBoundingClientRect().height)));
  if (heights.size !== 1) return 'rows of several heights: ' + [...heights];
  const [height] = heights;
  return rows.reduce((n, r) => n + (r.classList.contains('crm-row') ? 1 : Math.round(r.getBoundingClientRect().height / height)), 0);
})()`;

export const searchField = 'input[placeholder="Domain ara…"]';
// Sortable headings: Domain, and the hosting and domain dates, which have columns of their own in the flat table
// (8 and 5) and a line of the service's heading in the folded one (4 and 3). Sahip, the last, is not sortable.
const dateHeading = (flat, folded) =>
  `.table-scroll th.sortable:nth-child(${flat}), .table-scroll th.svc-head:nth-child(${folded}) .sortable`;
export const sortableHeaders = ['.table-scroll th:nth-child(2)', dateHeading(8, 4), dateHeading(5, 3)];
export const plainHeader = '.table-scroll th:last-child';

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The report of one engine: key press and sort click, each beside its baseline, with the ratio the goal names;
// with `small` (the same screen with 20 domains, in the same run), the table's own figures beside it.
export function report(engine, rounds, { search, bare, sort, plain }, small = null) {
  const ms = (v) => `${v.toFixed(1)} ms`;
  const frame = median(search.map((r) => r.frame));
  const bareFrame = median(bare.map((r) => r.frame));
  const settled = median(search.map((r) => r.settled));
  const sortSettled = median(sort.map((r) => r.settled));
  const beside = (pick) => (small ? `; 20 domains ${ms(median(small[pick].map((r) => r.settled)))}` : '');
  console.log(`${engine}: ${rounds} rounds, 2 keys a round`);
  console.log(
    `  search key press → next frame: median ${ms(frame)}; bare input ${ms(bareFrame)}; ratio ${(frame / bareFrame).toFixed(2)} (the frame shows the table too)`,
  );
  console.log(`  search key press → table painted: median ${ms(settled)} (goal <= 50 ms)${beside('search')}`);
  console.log(
    `  sort header click → table painted: median ${ms(sortSettled)} (goal <= 50 ms)${beside('sort')}; plain header ${ms(median(plain.map((r) => r.frame)))}`,
  );
}
