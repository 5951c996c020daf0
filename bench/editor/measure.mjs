// The page's clock on the wall clock. performance.timeOrigin + performance.now() is the page's time line, on the
// wall clock of the page's start; the wall clock itself (Date.now(), whole milliseconds) is read here at the moments
// it turns to its next value, where it is exact to the loop's step, and the median of the differences over nine
// turns is what makes a page time a wall-clock time. A driver that notes the wall clock as it sends a key can then
// time the key to a frame the page saw, whatever the engine's event times are based on.
export const wallClockProbe = `
  const offsets = [];
  for (let turn = 0; turn < 9; turn++) {
    const from = Date.now();
    let now;
    while ((now = Date.now()) === from) {}
    offsets.push(now - (performance.timeOrigin + performance.now()));
  }
  offsets.sort((a, b) => a - b);
  window.__wallOffset = offsets[4];
  return window.__wallOffset;
`;

// The wall-clock time of a frame, in the page (after wallClockProbe).
const frameWallClock = 'performance.timeOrigin + performance.now() + (window.__wallOffset || 0)';

// In-page probe: for every key press in the body, the time from the key event to the next painted frame (the first
// task after the frame's animation callbacks, by which the frame has been drawn), and the split of that time, from
// the key's arrival in the page: the editor (its step, and the body's HTML when it is handed over at once), the
// store's save and React's render. `frameAt` is that frame on the wall clock, for a driver that times from the send.
// Installed as a string so both engines (Chromium through playwright, WebKit through WebDriver) run the same code.
// Each press keeps the place of its key event: WebKit may deliver the messages of separate channels out of order.
export const installProbe = `(() => {
  window.__editorBench = [];
  let keys = 0;
  window.addEventListener('keydown', (event) => {
    const index = keys++;
    const host = document.querySelector('.host-state');
    const before = host.dataset.bodyLength;
    const start = event.timeStamp;
    const arrived = performance.now();
    const splits = window.__editorSplit.length;

    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        const split = window.__editorSplit.slice(splits);
        const storeEnd = split.length ? split[0].editorEnd + split[0].storeMs : arrived;
        const commit = window.__editorCommits.find((at) => at >= storeEnd);
        window.__editorBench[index] = {
          ms: performance.now() - start,
          frameAt: ${frameWallClock},
          stored: host.dataset.bodyLength !== before,
          handedOver: split.length > 0,
          editorMs: split.length ? split[0].editorEnd - arrived : 0,
          storeMs: split.reduce((sum, s) => sum + s.storeMs, 0),
          renderMs: commit === undefined ? 0 : commit - storeEnd,
        };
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
    let keys = 0;
    area.addEventListener('keydown', (event) => {
      const index = keys++;
      const start = event.timeStamp;
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => (window.__bareBench[index] = { ms: performance.now() - start, frameAt: ${frameWallClock} });
        channel.port2.postMessage(0);
      });
    });
  }
  area.focus();
})()`;

// The same floor for a long note: a bare contenteditable (#bench-bare, made by the page's driver) holding the
// note's paragraphs, timed into window.__bareBench as the bare text area is.
export const bareEditableProbe = `(() => {
  const bare = document.getElementById('bench-bare');
  window.__bareBench = [];
  let keys = 0;
  bare.addEventListener('keydown', (event) => {
    const index = keys++;
    const start = event.timeStamp;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => (window.__bareBench[index] = { ms: performance.now() - start, frameAt: ${frameWallClock} });
      channel.port2.postMessage(0);
    });
  });
})()`;

// How many presses a probe's list has timed (it fills in the order of the key events, not of their frames).
export const timedCount = (list) => `window.${list}.filter(Boolean).length`;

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

// Stores the store text (arguments[0]) as the page goes, after the store's own last writes, so no change still
// pending in the page (the keys just typed) is written over it, and reloads.
export const storeAtReload = `
  const text = arguments[0];
  window.addEventListener('pagehide', () => {
    localStorage.clear();
    localStorage.setItem('velora:v1', text);
  });
  window.__old = true;
  location.reload();
  return true;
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

// Opens a note the way a tab does and times it: from the request to the first frame that shows the new editor
// with its first blocks, and to the frame that shows the note's last block (a paragraph holding only \`marker\`),
// with the longest task meanwhile (the longest gap between zero-delay timers, which run between the page's tasks).
// Leaves {firstMs, ms, longestTaskMs} in window.__opened.
export const openProbe = `
  const [id, marker] = arguments;
  window.__opened = null;
  const old = document.querySelector('.tiptap');
  let firstMs = null;
  const start = performance.now();
  let last = start;
  let longest = 0;
  let watching = true;
  const beat = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (watching) setTimeout(beat, 0);
  };
  setTimeout(beat, 0);
  window.__openNote(id);
  const look = () => {
    const body = document.querySelector('.tiptap');
    if (firstMs === null && body && body !== old && body.childElementCount > 0) firstMs = performance.now() - start;
    if (!body || !body.lastElementChild || body.lastElementChild.textContent !== marker) return requestAnimationFrame(look);
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        watching = false;
        const end = performance.now();
        window.__opened = { firstMs: firstMs ?? end - start, ms: end - start, longestTaskMs: Math.max(longest, end - last) };
      };
      channel.port2.postMessage(0);
    });
  };
  requestAnimationFrame(look);
  return true;
`;

export function openLine(engine, label, opened) {
  const first = summarise(opened.map((x) => x.firstMs));
  const whole = summarise(opened.map((x) => x.ms));
  const worst = Math.max(...opened.map((x) => x.longestTaskMs));
  return `${engine}, opening ${label}: drawn in median ${first.median.toFixed(0)} ms (goal ≤ 300 ms), ` +
    `loaded whole in ${whole.median.toFixed(0)} ms (${whole.count} openings), longest task ${worst.toFixed(0)} ms`;
}

// One line per picture note: the key press to the painted frame, and how its body reached the store.
export function imageNoteLine(engine, label, samples) {
  const s = summarise(samples.map((x) => x.ms));
  const handed = samples.filter((x) => x.handedOver).length;
  return `${engine}, key in ${label}: median ${s.median.toFixed(2)} ms, p90 ${s.p90.toFixed(2)} ms (${s.count} presses); ` +
    `${handed} of them handed the body over before their frame`;
}

export function sizeRatioLine(engine, small, large, smallLabel, largeLabel) {
  const a = summarise(small.map((x) => x.ms)).median;
  const b = summarise(large.map((x) => x.ms)).median;
  return `${engine}, ratio of medians ${largeLabel} / ${smallLabel}: ${(b / a).toFixed(2)} (goal ≤ 1.2)`;
}

export function longNoteLine(engine, editor, bare) {
  const e = summarise(editor.map((x) => x.ms));
  const b = summarise(bare.map((x) => x.ms));
  return `${engine}, key in the 2 M text note: median ${e.median.toFixed(2)} ms, p90 ${e.p90.toFixed(2)} ms (${e.count} presses); ` +
    `bare contenteditable with the same paragraphs (baseline): median ${b.median.toFixed(2)} ms, p90 ${b.p90.toFixed(2)} ms; ` +
    `ratio of medians ${(e.median / b.median).toFixed(2)} (goal ≤ 1.2)`;
}
