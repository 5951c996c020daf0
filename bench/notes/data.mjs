// 5,000 notes of the kind an agency keeps: short titles, bodies of a few paragraphs, lists and checklists, spread
// over a handful of folders. Deterministic, so runs compare.
const words = ['müşteri', 'teklif', 'toplantı', 'fatura', 'hosting', 'domain', 'tasarım', 'logo', 'sunucu', 'yedek', 'görüşme', 'ödeme', 'sözleşme', 'kampanya', 'rapor', 'içerik', 'mail', 'panel', 'güncelleme', 'destek'];

function rng(seed) {
  let s = seed;
  return () => {
    s = (s * 1103515245 + 12345) % 2147483648;
    return s / 2147483648;
  };
}

export function makeNotes(count) {
  const r = rng(7);
  const pick = () => words[Math.floor(r() * words.length)];
  const sentence = (n) => Array.from({ length: n }, pick).join(' ');
  const folders = Array.from({ length: 12 }, (_, i) => ({ id: `f-b${i}`, name: `Klasör ${i + 1}`, parentId: i > 5 ? `f-b${i - 6}` : null }));
  const notes = [];
  for (let i = 0; i < count; i++) {
    const body =
      `<h2>${sentence(3)}</h2><p>${sentence(14)} <strong>${sentence(2)}</strong> ${sentence(10)}</p>` +
      `<ul><li><p>${sentence(5)}</p></li><li><p>${sentence(6)}</p></li></ul>` +
      `<ul data-type="taskList"><li data-type="taskItem" data-checked="false"><label><input type="checkbox"><span></span></label><div><p>${sentence(4)}</p></div></li></ul>` +
      `<p>${sentence(12)}</p>`;
    notes.push({
      id: `n-b${i}`,
      title: `${sentence(2)} ${i}`,
      body,
      tags: [],
      pinned: i % 97 === 0,
      locked: false,
      enc: null,
      deleted: i % 50 === 0,
      archived: i % 41 === 0,
      reminder: null,
      color: null,
      folderId: i % 3 === 0 ? null : `f-b${i % 12}`,
      updated: 1_700_000_000_000 - i * 60_000,
    });
  }
  return { notes, folders };
}
