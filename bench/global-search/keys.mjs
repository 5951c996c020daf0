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

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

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
