// Where the records live between runs: local storage `velora:v1` and, inside the shell, the backup file in the
// application-data folder. The store decides when to call these; they never throw.
import { invoke, isDesktopShell } from '../desktop/shell';
import { readLocal, writeLocal } from '../desktop/localStore';
import { newNote } from './model';
import { collectionNames, type Domain, type Note, type StoreData } from './types';

export const storeKey = 'velora:v1';
// An unusable stored text is set aside here before the first-run content takes its place.
export const unusableStoreKey = 'velora:v1:unusable';
export const backupFileName = 'data-backup.json';

type Loose = Record<string, unknown>;

function isRecord(value: unknown): value is Loose {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// One malformed entry in a restored or hand-edited file must not break every start: only objects are kept.
export function recordsOf<T>(value: unknown): T[] | null {
  if (!Array.isArray(value)) return null;
  return value.every(isRecord) ? (value as T[]) : (value.filter(isRecord) as T[]);
}

export function emptyData(): StoreData {
  return { notes: [], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] };
}

function parseObject(text: string): Loose | null {
  try {
    const parsed = JSON.parse(text) as unknown;
    return isRecord(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

// Reads `velora:v1`. Nothing usable (absent, unparsable, no notes or domains array) gives null; a non-empty
// unusable text is first copied to a side key so that starting afresh does not destroy it.
export function loadStoredData(): StoreData | null {
  const text = readLocal(storeKey);
  if (!text) return null;
  const parsed = parseObject(text);
  const notes = parsed ? recordsOf<Note>(parsed.notes) : null;
  const domains = parsed ? recordsOf<Domain>(parsed.domains) : null;
  if (!parsed || !notes || !domains) {
    if (!writeLocal(unusableStoreKey, text)) {
      console.warn('[store] unusable stored records could not be set aside');
    }
    return null;
  }
  const data = emptyData();
  data.notes = notes;
  data.domains = domains;
  for (const name of collectionNames) {
    if (name === 'notes' || name === 'domains') continue;
    (data as unknown as Record<string, unknown[]>)[name] = recordsOf(parsed[name]) ?? [];
  }
  return data;
}

const currencyMembers = ['domainCurrency', 'hostingCurrency', 'mailCurrency'] as const;

// Applied to domains read from local storage only; records that need no change keep their identity.
export function withCurrencyDefaults(domains: Domain[]): Domain[] {
  let changed = false;
  const out = domains.map((d) => {
    if (currencyMembers.every((m) => d[m] != null)) return d;
    changed = true;
    const next = { ...d };
    for (const m of currencyMembers) if (next[m] == null) next[m] = 'USD';
    return next;
  });
  return changed ? out : domains;
}

// The collections a backup file or an imported object offers; null when the text is not a JSON object.
export function parseStoreObject(text: string): Loose | null {
  return parseObject(text);
}

export async function readBackupFile(): Promise<string | null> {
  if (!isDesktopShell()) return null;
  try {
    const text = await invoke('plugin:fs|read_text_file', { path: backupFileName });
    return typeof text === 'string' ? text : null;
  } catch {
    return null;
  }
}

// Resolves true when the file now holds the text; never rejects.
export async function writeBackupFile(text: string): Promise<boolean> {
  if (!isDesktopShell()) return false;
  try {
    await invoke('plugin:fs|mkdir', { path: '.', recursive: true });
  } catch {
    // The folder usually exists already; the write below reports a real problem.
  }
  try {
    await invoke('plugin:fs|write_text_file', { path: backupFileName, data: text });
    return true;
  } catch (err) {
    console.warn('[backup] app-data yedeği yazılamadı — taşınabilir kopya güncel değil:', err);
    return false;
  }
}

const dayMs = 24 * 60 * 60 * 1000;

// Removes Trash entries older than the limit; notes in the Trash without a time stay. Same array when none go.
export function purgeTrash(notes: Note[], purgeDays: number, now: number): Note[] {
  const cutoff = now - purgeDays * dayMs;
  const kept = notes.filter((n) => !(n.deleted && n.deletedAt && n.deletedAt < cutoff));
  return kept.length === notes.length ? notes : kept;
}

const welcomeItems: [boolean, string][] = [
  [true, 'Notlar — bu not gibi zengin metin, klasör ve [[bağlantı]]'],
  [false, 'Domain — müşteri domain/hosting/mail yenilemelerini takip et'],
  [false, 'Gelir–Gider — kayıtlarını tut, canlı kurla tek para biriminde topla'],
  [false, 'Mesai — üst bardaki kronometreyle çalışma saatini kaydet'],
  [false, 'Bağlantılar — işine yarayan linkleri grupla'],
  [false, 'Şifre Kasası — müşteri girişlerini güvenle sakla'],
];

// Stored content, the same in both interface languages.
export function welcomeNote(now: number): Note {
  const items = welcomeItems
    .map(([checked, text]) => `<li data-type="taskItem" data-checked="${String(checked)}">${text}</li>`)
    .join('');
  return {
    ...newNote('n-welcome', null, now),
    title: 'Hoş geldin',
    body:
      '<p>Velora’a hoş geldin. Ajans işini tek pencereden yönetmen için altı modül burada:</p>' +
      `<ul data-type="taskList">${items}</ul>` +
      '<p>Her şey bu bilgisayarda, şifreli tutulur. Bulut yok. İyi çalışmalar.</p>',
    pinned: true,
  };
}

export function firstRunData(now: number): StoreData {
  return { ...emptyData(), notes: [welcomeNote(now)] };
}
