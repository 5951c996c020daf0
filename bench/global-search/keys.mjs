// What both engines run for the global search: the store of 5,000 notes, the in-page probe and the report.
// The probe times each key in the search field from its keydown to the first frame painted after its input event
// (a frame callback, then a message, which runs once that frame is out); the results are drawn within the input
// event, so that frame shows them.

export const noteCount = 5000;
// A query of letters the notes' Turkish text never holds: every key walks every note.
export const keys = 'qzxqjzvx';
// The time a person takes between the window coming up and Ctrl+K; SEARCH_PAUSE_MS=0 presses it at once.
export const pauseBeforeSearchMs = Number(process.env.SEARCH_PAUSE_MS ?? 1000);
// Keys a little faster than a typist's average.
export const keyGapMs = 150;

const sentence = 'Müşteri görüşmesi: ödeme planı, sözleşme yenileme ve şubat ayı bütçesi konuşuldu. ';

// 5,000 notes of about 800 characters in two paragraphs, about 4 M characters of text, each note its own words.
export function largeStore() {
  const notes = Array.from({ length: noteCount }, (_, i) => {
    const text = sentence.repeat(10).slice(0, 760);
    return {
      id: `gs-${i}`, title: `Görüşme ${i}`, body: `<p>${text.slice(0, 380)} ${i}</p><p>${text.slice(380)} <b>not ${i}</b></p>`,
      tags: [], pinned: false, locked: false, enc: null, deleted: false, archived: false, reminder: null, color: null,
      folderId: null, updated: 1_760_000_000_000 + i,
    };
  });
  return JSON.stringify({ notes, folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] });
}

export const installProbe = `(() => {
  const probe = { results: [] };
  let start = 0;
  const field = document.querySelector('.cmdk input');
  field.addEventListener('keydown', (event) => { start = event.timeStamp; }, true);
  field.addEventListener('input', () => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => probe.results.push(performance.now() - start);
    channel.port2.postMessage(null);
  }), true);
  window.__searchBench = probe;
})()`;

// For Ctrl+K and a key pressed as the window comes up: put in the page at the lock screen, before the unlock, so that
// nothing it records waits for a script the bench runs. It keeps the page's times (performance.now()) of the unlock's
// Enter, the window put in the page (the rail) and its first frame painted, Ctrl+K as the page handles it, and for
// each key in the search field the time it is handled and the frame painted after its input event. Until the first
// key is shown it also keeps the frames held back over 50 ms from the unlock on, and the times the page's own work
// held its main thread (a 20 ms timer late by more than 30 ms): a held frame with a free main thread is the engine's.
export const installStartProbe = `(() => {
  const probe = { keys: [], frames: [], tasks: [] };
  const now = () => performance.now();
  const shown = () => probe.keys[0]?.painted !== undefined;
  let lastFrame = 0;
  let lastTick = 0;
  const tick = () => {
    const time = now();
    if (time - lastTick > 50) probe.tasks.push([lastTick, time - lastTick - 20]);
    lastTick = time;
    if (!shown()) setTimeout(tick, 20);
  };
  const watchFrames = (time) => {
    if (lastFrame && time - lastFrame > 50) probe.frames.push([lastFrame, time - lastFrame]);
    lastFrame = time;
    if (!shown()) requestAnimationFrame(watchFrames);
  };
  window.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && probe.unlock === undefined && event.target.matches?.('.lock-input')) {
      probe.unlock = now();
      requestAnimationFrame(watchFrames);
      lastTick = now();
      setTimeout(tick, 20);
      new MutationObserver((_, observer) => {
        if (!document.querySelector('.rail')) return;
        probe.window = now();
        observer.disconnect();
        // The next frame callback begins the frame that draws the window; the one after it waits until that
        // frame is out.
        requestAnimationFrame(() => requestAnimationFrame(() => { probe.windowPainted = now(); }));
      }).observe(document.body, { childList: true, subtree: true });
    } else if (event.ctrlKey && event.key.toLowerCase() === 'k' && probe.ctrlK === undefined) {
      probe.ctrlK = now();
    } else if (!event.ctrlKey && event.target.matches?.('.cmdk input')) {
      probe.keys.push({ handled: now() });
    }
  }, true);
  document.addEventListener('input', (event) => {
    if (!event.target.matches?.('.cmdk input')) return;
    const key = probe.keys[probe.keys.length - 1];
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { key.painted = now(); };
      channel.port2.postMessage(null);
    });
  }, true);
  window.__startBench = probe;
})()`;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// `runs` maps each moment the keys were sent ('page': the window put in the page, 'painted': its first frame out) to
// a store's name to its starts' probes (installStartProbe), each with `ctrlKSent` and `sent`: the page's times when the
// bench sent Ctrl+K (before its xdotool call) and each key (the key sender's time) to the display server. The second
// key, sent a second after the first was shown, is the baseline: what the same path costs in a window that has
// settled. The starts' own times are listed for 'page'.
export function reportAtStart(engine, runs) {
  const ms = (v) => `${v.toFixed(1)} ms`;
  const stats = (values) => `median ${ms(median(values))} (max ${ms(Math.max(...values))})`;
  const moments = { page: ' is put in the page', painted: "'s first frame is painted" };
  for (const [moment, text] of Object.entries(moments)) {
    console.log(`${engine}: Ctrl+K and a key sent as soon as the window${text}, ${runs[moment].large.length} starts a store`);
    for (const [name, label] of [['small', 'first-run store'], ['large', `${noteCount} notes`]]) {
      const starts = runs[moment][name];
      const shown = (i) => starts.map((p) => p.keys[i].painted - p.sent[i]);
      const inPage = (i) => starts.map((p) => p.keys[i].painted - p.keys[i].handled);
      console.log(
        `  ${label}: key sent to shown ${stats(shown(0))}, from Ctrl+K's xdotool call ` +
          `${stats(starts.map((p) => p.keys[0].painted - p.ctrlKSent))}, from the key's keydown ${stats(inPage(0))}\n` +
          `    baseline, a key a second later: sent to shown ${stats(shown(1))}, from its keydown ${stats(inPage(1))}`,
      );
      if (moment !== 'page') continue;
      for (const p of starts) {
        const at = (t) => (t === undefined ? '-' : `${(t - p.unlock).toFixed(0)}`);
        const spans = (list) =>
          list.filter(([t]) => t < p.keys[0].painted).map(([t, d]) => `${at(t)}+${d.toFixed(0)}`).join(' ') || 'none';
        console.log(
          `    ms after the Enter: window in the page ${at(p.window)}, painted ${at(p.windowPainted)}; Ctrl+K sent ` +
            `${at(p.ctrlKSent)}, handled ${at(p.ctrlK)}; key sent ${at(p.sent[0])}, handled ${at(p.keys[0].handled)}, ` +
            `shown ${at(p.keys[0].painted)}; frames held: ${spans(p.frames)}; page's tasks: ${spans(p.tasks)}`,
        );
      }
    }
  }
  console.log('  goal at 5,000 notes in the shell: the key shown <= 50 ms');
}

// `runs` maps a store's name to its runs, each the list of its key times in order.
export function report(engine, runs) {
  const ms = (v) => `${v.toFixed(1)} ms`;
  console.log(
    `${engine}: global search, ${runs.large.length} starts a store, Ctrl+K ${pauseBeforeSearchMs} ms after the window, keys ${keyGapMs} ms apart`,
  );
  for (const [name, label] of [['small', 'first-run store'], ['large', `${noteCount} notes`]]) {
    const firsts = runs[name].map((times) => times[0]);
    const later = runs[name].flatMap((times) => times.slice(1));
    console.log(
      `  ${label}: first key after the first Ctrl+K median ${ms(median(firsts))} (max ${ms(Math.max(...firsts))}); later keys median ${ms(median(later))}`,
    );
  }
  console.log('  goals at 5,000 notes: first key <= 50 ms in the shell, a key <= 16 ms median');
}
