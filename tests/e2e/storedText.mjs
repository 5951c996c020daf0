// A page expression giving the records as the next start reads them: the `velora:v1` text with the journal of
// later changes laid over it (a journal of another full text is ignored), as a JSON text, or null. Tests that
// look into local storage read through it, since the full text is written only at the store's pauses.
export const storedStoreText = `(() => {
  const text = localStorage.getItem('velora:v1');
  const journal = localStorage.getItem('velora:v1:journal');
  if (text === null || journal === null) return text;
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) { hash ^= text.charCodeAt(i); hash = Math.imul(hash, 0x01000193); }
  const entry = JSON.parse(journal);
  if (entry.base !== text.length + ':' + (hash >>> 0).toString(36)) return text;
  const data = JSON.parse(text);
  const key = (id) => typeof id + ':' + id;
  for (const [name, change] of Object.entries(entry.changes)) {
    const set = new Map(change.set.map((r) => [key(r.id), r]));
    const removed = new Set(change.removed.map(key));
    data[name] = data[name].filter((r) => !removed.has(key(r.id))).map((r) => set.get(key(r.id)) ?? r);
  }
  return JSON.stringify(data);
})()`;

// Fills what local storage has left with one Latin-1 value, found by halving (WebKit refuses a write past the
// quota); resolves with its length.
export function fillLocalStorage(app) {
  return app.execute(`
    let lo = 0, hi = 6 * 1024 * 1024;
    while (hi - lo > 16) {
      const mid = (lo + hi) >> 1;
      try { localStorage.setItem('e2e:filler', 'x'.repeat(mid)); lo = mid; } catch { hi = mid; }
    }
    localStorage.setItem('e2e:filler', 'x'.repeat(lo));
    return lo;`);
}
