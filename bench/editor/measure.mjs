// In-page probe: for every key press in the body, the time from the key event to the next painted frame (the first
// task after the frame's animation callbacks, by which the frame has been drawn), and the split of that time: the
// editor (its step and the body's HTML, until the body reaches the store), the store's save and React's render.
// Installed as a string so both engines (Chromium through playwright, WebKit through WebDriver) run the same code.
export const installProbe = `(() => {
  window.__editorBench = [];
  window.addEventListener('keydown', (event) => {
    const host = document.querySelector('.host-state');
    const before = host.dataset.bodyLength;
    const start = event.timeStamp;
    const splits = window.__editorSplit.length;

    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        const split = window.__editorSplit.slice(splits);
        const storeEnd = split.length ? split[0].editorEnd + split[0].storeMs : start;
        const commit = window.__editorCommits.find((at) => at >= storeEnd);
        window.__editorBench.push({
          ms: performance.now() - start,
          stored: host.dataset.bodyLength !== before,
          editorMs: split.length ? split[0].editorEnd - start : 0,
          storeMs: split.reduce((sum, s) => sum + s.storeMs, 0),
          renderMs: commit === undefined ? 0 : commit - storeEnd,
        });
      };
      channel.port2.postMessage(0);
    });
  }, true);
})()`;

// The engine's own floor for the same measurement: a bare text area outside the editor and the store, typed into in
// the same run, so the absolute figures can be read against what the engine gives a page that does nothing.
export const bareProbe = `(() => {
  let area = document.getElementById('bench-bare');
  if (!area) {
    area = document.createElement('textarea');
    area.id = 'bench-bare';
    area.style.cssText = 'position:fixed;top:0;right:0;width:200px;height:60px;z-index:99';
    document.body.append(area);
    window.__bareBench = [];
    area.addEventListener('keydown', (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => window.__bareBench.push({ ms: performance.now() - start });
        channel.port2.postMessage(0);
      });
    });
  }
  area.focus();
})()`;

export function bareLine(engine, samples) {
  const s = summarise(samples.map((x) => x.ms));
  return `${engine}, bare text area (baseline): median ${s.median.toFixed(2)} ms, p90 ${s.p90.toFixed(2)} ms (${s.count} presses)`;
}

// The largest store of bench notes (at most the given count) that the page's local storage takes with room to
// spare for the journal and the other keys; run in the page with the store text of n notes as a function.
export const largestStoreProbe = `
  const text = arguments[0];
  const roomChars = 32 * 1024;
  try { localStorage.setItem('bench:room', 'ş'.repeat(roomChars)); } catch { return 0; }
  try { localStorage.setItem('velora:v1', text); return text.length; } catch { return 0; }
  finally { localStorage.removeItem('bench:room'); }
`;

export function summarise(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p90: at(0.9), count: sorted.length };
}

const median = (values) => summarise(values).median;

// One line per store size: the key press to the painted frame, and the medians of its parts.
export function report(engine, label, samples) {
  const s = summarise(samples.map((x) => x.ms));
  return `${engine}, ${label}: median ${s.median.toFixed(2)} ms, p90 ${s.p90.toFixed(2)} ms (${s.count} presses); ` +
    `split (medians): editor ${median(samples.map((x) => x.editorMs)).toFixed(2)} ms, ` +
    `store save ${median(samples.map((x) => x.storeMs)).toFixed(2)} ms, render ${median(samples.map((x) => x.renderMs)).toFixed(2)} ms`;
}

export function ratioLine(engine, one, many, label) {
  const a = summarise(one.map((x) => x.ms)).median;
  const b = summarise(many.map((x) => x.ms)).median;
  return `${engine}, ratio of medians ${label} / 1 note: ${(b / a).toFixed(2)} (goal ≤ 1.2; each median < 16 ms, p90 < 20 ms)`;
}
