// Notes of the size a user meets: about 2.5 KB of body each (1,000 of them fill the web view's 5 MiB local storage
// quota at two bytes a Turkish character), with headings, lists, checklists and links between notes.
const words = ['müşteri', 'yenileme', 'domain', 'hosting', 'fatura', 'toplantı', 'teklif', 'tasarım', 'ödeme', 'sunucu',
  'e-posta', 'proje', 'takvim', 'içerik', 'görsel', 'sözleşme', 'bakım', 'yedek', 'güncelleme', 'rapor'];

function sentence(seed, length) {
  const out = [];
  for (let i = 0; i < length; i++) out.push(words[(seed * 7 + i * 13) % words.length]);
  return `${out.join(' ')}.`;
}

export function benchNote(i) {
  let body = `<h2>${sentence(i, 4)}</h2>`;
  for (let p = 0; p < 5; p++) body += `<p>${sentence(i + p, 36)} [[Not ${(i + p + 1) % 1000}]]</p>`;
  body += '<ul data-type="taskList">';
  for (let t = 0; t < 4; t++) {
    body += `<li data-checked="${t % 2 === 0}" data-type="taskItem"><label><input type="checkbox"${t % 2 === 0 ? ' checked="checked"' : ''}><span></span></label><div><p>${sentence(i + t, 8)}</p></div></li>`;
  }
  body += '</ul>';
  return {
    id: `n-${i.toString(36).padStart(5, '0')}`,
    title: `Not ${i}`,
    body,
    tags: ['iş'],
    pinned: false,
    locked: false,
    enc: null,
    deleted: false,
    archived: false,
    reminder: null,
    color: null,
    folderId: null,
    updated: 1700000000000 + i,
  };
}

export function benchNotes(count) {
  return Array.from({ length: count }, (_, i) => benchNote(i));
}

// The store's local-storage text holding `notes` and nothing else.
export function storeText(notes) {
  return JSON.stringify({ notes, folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] });
}

// A long text note: 3,679 paragraphs of Turkish text, 2,000,000 characters of body in all.
export function longTextBody() {
  const count = 3679;
  const total = 2_000_000;
  const each = Math.floor((total - count * 7) / count);
  const paragraphs = [];
  let left = total;
  for (let i = 0; i < count; i++) {
    const size = i === count - 1 ? left - 7 : each;
    let text = '';
    for (let w = i; text.length < size; w++) text += `${words[(w * 7) % words.length]} `;
    paragraphs.push(`<p>${text.slice(0, size)}</p>`);
    left -= size + 7;
  }
  return paragraphs.join('');
}
