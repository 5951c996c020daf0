// A deterministic store of the size the save path must handle: 5,000 notes, about 20 MB of JSON, some notes with
// pasted images as data URLs, Turkish text (which makes the saved text two-byte), and the other collections at a
// busy agency's size. The same seed always gives the same records.
import type {
  Bookmark,
  Currency,
  Domain,
  FinanceEntry,
  Folder,
  Note,
  StoreData,
  VaultEntry,
  WorkEntry,
} from '../../ui/src/store/types';

export const benchNow = Date.UTC(2025, 5, 1, 9, 0, 0);
const dayMs = 24 * 60 * 60 * 1000;

// mulberry32: small, fast and the same on every engine.
export function randomSource(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const words = (
  'müşteri teklif fatura domain hosting yenileme toplantı tasarım logo renk paleti sayfa menü iletişim form ' +
  'ödeme sözleşme revizyon içerik görsel fotoğraf çekim mail sunucu yedek şifre güncelleme eklenti tema ' +
  'mobil uyum hız optimizasyon arama motoru anahtar kelime reklam bütçe kampanya sosyal medya gönderi ' +
  'takvim teslim tarih öncelik acil beklemede onaylandı İstanbul Ankara İzmir ajans proje ekip çağrı ' +
  'not hatırlatma ödeme alındı kur dolar euro lira ağustos eylül ekim kasım aralık ocak şubat'
).split(' ');

const base64Alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';

export interface Generator {
  rand: () => number;
  int(lo: number, hi: number): number;
  pick<T>(items: readonly T[]): T;
  sentence(min: number, max: number): string;
  base64(length: number): string;
}

export function generator(seed: number): Generator {
  const rand = randomSource(seed);
  const int = (lo: number, hi: number) => lo + Math.floor(rand() * (hi - lo + 1));
  const pick = <T>(items: readonly T[]): T => items[Math.floor(rand() * items.length)];
  return {
    rand,
    int,
    pick,
    sentence(min, max) {
      const n = int(min, max);
      const out: string[] = [];
      for (let i = 0; i < n; i++) out.push(pick(words));
      const text = out.join(' ');
      return `${text.charAt(0).toLocaleUpperCase('tr')}${text.slice(1)}.`;
    },
    base64(length) {
      const chars = new Array<string>(length);
      for (let i = 0; i < length; i++) chars[i] = base64Alphabet[Math.floor(rand() * 64)];
      return chars.join('');
    },
  };
}

// A note body as the editor writes it: paragraphs, a task list, a link, a wiki link and now and then an image.
export function noteBody(g: Generator, titles: readonly string[], withImage: boolean): string {
  const parts: string[] = [];
  const paragraphs = g.int(2, 6);
  for (let p = 0; p < paragraphs; p++) {
    parts.push(`<p>${g.sentence(8, 30)} <strong>${g.pick(words)}</strong> ${g.sentence(4, 16)}</p>`);
  }
  if (g.rand() < 0.5) {
    const items: string[] = [];
    for (let i = g.int(2, 6); i > 0; i--) {
      items.push(`<li data-type="taskItem" data-checked="${String(g.rand() < 0.4)}">${g.sentence(3, 9)}</li>`);
    }
    parts.push(`<ul data-type="taskList">${items.join('')}</ul>`);
  }
  if (g.rand() < 0.4) {
    parts.push(`<p><a href="https://musteri${g.int(1, 300)}.com.tr/sayfa?id=${g.int(1, 9999)}&amp;s=1">bağlantı</a></p>`);
  }
  if (g.rand() < 0.3) parts.push(`<p>Bkz. [[${g.pick(titles)}]]</p>`);
  if (withImage) {
    // A pasted screenshot of 20–60 KB; base64 text needs no escaping, like the real thing.
    parts.push(`<p><img src="data:image/png;base64,${g.base64(g.int(27000, 82000))}" alt="ekran görüntüsü"></p>`);
  }
  return parts.join('');
}

export function noteTitle(g: Generator, i: number): string {
  return `${g.sentence(2, 5).slice(0, -1)} #${i}`;
}

const currencies: readonly Currency[] = ['USD', 'TRY', 'EUR'];

function day(offsetDays: number): string {
  return new Date(benchNow + offsetDays * dayMs).toISOString().slice(0, 10);
}

export function benchData(seed = 20250601, noteCount = 5000, imageShare = 0.07): StoreData {
  const g = generator(seed);
  const folders: Folder[] = [];
  for (let i = 0; i < 40; i++) {
    folders.push({ id: `f-${i}`, name: g.sentence(1, 3).slice(0, -1), parentId: i > 8 ? `f-${g.int(0, 8)}` : null });
  }
  const titles: string[] = [];
  for (let i = 0; i < noteCount; i++) titles.push(noteTitle(g, i));
  const notes: Note[] = titles.map((title, i) => {
    const locked = g.rand() < 0.03;
    const deleted = g.rand() < 0.04;
    return {
      id: `n-${i}`,
      title,
      body: locked ? '' : noteBody(g, titles, g.rand() < imageShare),
      tags: g.rand() < 0.5 ? [g.pick(words), g.pick(words)] : [],
      pinned: g.rand() < 0.02,
      locked,
      enc: locked ? { ct: g.base64(g.int(800, 4000)), iv: g.base64(16), salt: g.base64(24) } : null,
      deleted,
      archived: !deleted && g.rand() < 0.05,
      reminder: g.rand() < 0.05 ? `${day(g.int(1, 60))}T09:00` : null,
      color: g.rand() < 0.1 ? g.pick(['#f5c542', '#6bcb77', '#4d96ff', '#ff6b6b']) : null,
      folderId: g.rand() < 0.6 ? `f-${g.int(0, 39)}` : null,
      updated: benchNow - g.int(0, 400) * dayMs,
      ...(deleted ? { deletedAt: benchNow - g.int(0, 20) * dayMs } : {}),
    };
  });
  const domains: Domain[] = [];
  for (let i = 0; i < 150; i++) {
    domains.push({
      id: i + 1,
      name: `musteri${i + 1}.com.tr`,
      registrar: g.pick(['Kayıt A', 'Kayıt B', null]),
      domainOwner: g.pick(['bizde', 'müşteride', 'yok'] as const),
      domainPrice: g.int(5, 40),
      domainCurrency: g.pick(currencies),
      domainDate: day(g.int(-30, 360)),
      hostingProvider: g.pick(['Sunucu X', 'Sunucu Y', null]),
      hostingOwner: g.pick(['bizde', 'müşteride', 'yok'] as const),
      hostingPrice: g.int(0, 200),
      hostingCurrency: g.pick(currencies),
      hostingDate: g.rand() < 0.7 ? day(g.int(-30, 360)) : null,
      mailProvider: g.rand() < 0.5 ? 'Posta Z' : null,
      mailOwner: g.pick(['bizde', 'müşteride', 'yok'] as const),
      mailPrice: g.int(0, 60),
      mailCurrency: g.pick(currencies),
      mailDate: g.rand() < 0.5 ? day(g.int(-30, 360)) : null,
      notes: g.sentence(0, 12),
      whatsapp: g.rand() < 0.5 ? `+90 5${g.int(10, 59)} ${g.int(100, 999)} ${g.int(1000, 9999)}` : '',
      nameservers: 'ns1.ornek.net\nns2.ornek.net',
      ip: `10.${g.int(0, 255)}.${g.int(0, 255)}.${g.int(1, 254)}`,
      panelUrl: `https://panel.ornek.net/${i + 1}`,
    });
  }
  const finance: FinanceEntry[] = [];
  for (let i = 0; i < 600; i++) {
    finance.push({
      id: `fi-${i}`,
      kind: g.rand() < 0.6 ? 'income' : 'expense',
      amount: g.int(100, 90000) / 10,
      currency: g.pick(currencies),
      category: g.pick(['Tasarım', 'Hosting', 'Reklam', 'Yazılım', 'Ofis']),
      note: g.sentence(0, 8),
      client: `Müşteri ${g.int(1, 150)}`,
      date: day(-g.int(0, 700)),
    });
  }
  const bookmarks: Bookmark[] = [];
  for (let i = 0; i < 200; i++) {
    bookmarks.push({
      id: `b-${i}`,
      title: g.sentence(1, 4),
      url: `https://kaynak${i}.example/yol/${g.int(1, 999)}`,
      group: g.pick(['Araçlar', 'İlham', 'Müşteri', 'Dokümantasyon']),
      note: g.sentence(0, 6),
    });
  }
  const vault: VaultEntry[] = [];
  for (let i = 0; i < 100; i++) {
    vault.push({
      id: `v-${i}`,
      title: `Panel ${i}`,
      username: `kullanici${i}`,
      password: g.base64(g.int(12, 24)),
      url: `https://panel${i}.example`,
      note: g.sentence(0, 6),
    });
  }
  const work: WorkEntry[] = [];
  for (let i = 0; i < 800; i++) {
    const date = day(-Math.floor(i / 2));
    work.push({ id: `w-${i}`, date, start: benchNow - i * 43200000, seconds: g.int(600, 30000), note: g.sentence(0, 6) });
  }
  return { notes, folders, domains, finance, bookmarks, vault, work };
}
