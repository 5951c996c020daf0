// Where the records live between runs: local storage `velora:v1` and, inside the shell, the backup file in the
// application-data folder. The store decides when to call these; they never throw.
import { invoke, isDesktopShell, isMissingFileError } from '../desktop/shell';
import { dayMs, pad2 } from '../base/dayText';
import { readLocal, writeLocal } from '../desktop/localStore';
import { newNote } from './model';
import { withCurrencyDefaults } from './recordMembers';
import { emptyData, parseStoreObject, readStoreObject } from './storeFile';
import type { Note, StoreData } from './types';

export const storeKey = 'velora:v1';
// Outside the shell an unusable stored text is set aside here before anything else may take its place.
export const unusableStoreKey = 'velora:v1:unusable';
export const backupFileName = 'data-backup.json';
// A backup text longer than this goes to the shell in parts, appended to a file of their own that then takes the
// backup file's place: one message of the whole store would hold both the page and the shell's main thread (which
// forwards keys and draws frames) for a long moment each.
export const backupPartChars = 64 * 1024;
export const backupPartFileName = 'data-backup.json.part';
// Inside the shell an unusable stored text goes to its own file beside the backup file.
export const unusableFileName = 'data-unusable.json';

export { emptyData, parseStoreObject } from './storeFile';

// What `velora:v1` held at start: usable records, nothing, or a text that must be kept but cannot be used.
export type StoredRecords = { kind: 'records'; data: StoreData } | { kind: 'none' } | { kind: 'unusable'; text: string };

// Reads `velora:v1`. Absent or empty is nothing; unparsable, or without a required collection, is unusable.
export function loadStoredData(text: string | null = readLocal(storeKey)): StoredRecords {
  if (!text) return { kind: 'none' };
  const parsed = parseStoreObject(text);
  const data = parsed ? readStoreObject(parsed) : null;
  if (!data) return { kind: 'unusable', text };
  data.domains = withCurrencyDefaults(data.domains);
  return { kind: 'records', data };
}

// How the read of the backup file ended. Only "absent" and a text say what the file holds; a failure says nothing.
export type BackupRead = { kind: 'text'; text: string } | { kind: 'absent' } | { kind: 'failed'; error: unknown };

export async function readBackupFile(): Promise<BackupRead> {
  if (!isDesktopShell()) return { kind: 'absent' };
  try {
    const text = await invoke('plugin:fs|read_text_file', { path: backupFileName });
    return typeof text === 'string' ? { kind: 'text', text } : { kind: 'failed', error: 'not a text' };
  } catch (error) {
    return isMissingFileError(error) ? { kind: 'absent' } : { kind: 'failed', error };
  }
}

async function writeAppDataFile(name: string, text: string): Promise<void> {
  try {
    await invoke('plugin:fs|mkdir', { path: '.', recursive: true });
  } catch {
    // The folder usually exists already; the write below reports a real problem.
  }
  await invoke('plugin:fs|write_text_file', { path: name, data: text });
}

// Where the part that starts at `from` ends: never between the two halves of a surrogate pair, which would reach
// the shell as two broken characters.
function partEnd(text: string, from: number): number {
  const end = Math.min(text.length, from + backupPartChars);
  if (end === text.length) return end;
  const last = text.charCodeAt(end - 1);
  return last >= 0xd800 && last <= 0xdbff ? end - 1 : end;
}

// The backup file replaced by a long text sent part by part, so that a key pressed meanwhile waits for one part.
// The file is replaced only once every part is written; when `hurry` says so (the page is ending) the rest goes
// as one part.
async function writeBackupInParts(text: string, hurry: () => boolean): Promise<void> {
  try {
    await invoke('plugin:fs|mkdir', { path: '.', recursive: true });
  } catch {
    // As for a whole write: the folder usually exists already.
  }
  for (let from = 0; from < text.length; ) {
    const end = hurry() ? text.length : partEnd(text, from);
    const data = text.slice(from, end);
    // The first part replaces whatever a stopped write left behind.
    await invoke('plugin:fs|write_text_file', from === 0 ? { path: backupPartFileName, data } : { path: backupPartFileName, data, append: true });
    from = end;
  }
  await invoke('plugin:fs|rename', { oldPath: backupPartFileName, newPath: backupFileName });
}

// Resolves true when the file now holds the text; never rejects.
export async function writeBackupFile(text: string, hurry: () => boolean = () => false): Promise<boolean> {
  if (!isDesktopShell()) return false;
  try {
    if (text.length > backupPartChars) await writeBackupInParts(text, hurry);
    else await writeAppDataFile(backupFileName, text);
    return true;
  } catch (err) {
    console.warn('[backup] the backup file in the app-data folder could not be written; it is out of date:', err);
    return false;
  }
}

// A backup file that cannot be read as records is moved aside, byte for byte, under a name of its own (the time
// of the start in it, so an earlier one set aside stays), before anything may take its place. Gives that name,
// or null when the file could not be moved.
export async function setAsideBackupFile(now: number): Promise<string | null> {
  const d = new Date(now);
  const stamp = `${d.getFullYear()}${pad2(d.getMonth() + 1)}${pad2(d.getDate())}-${pad2(d.getHours())}${pad2(d.getMinutes())}${pad2(d.getSeconds())}`;
  const name = `data-backup-unusable-${stamp}-${String(d.getMilliseconds()).padStart(3, '0')}.json`;
  try {
    await invoke('plugin:fs|rename', { oldPath: backupFileName, newPath: name });
    return name;
  } catch (err) {
    console.warn('[store] the unusable backup file could not be set aside; it is left as it is and not written:', err);
    return null;
  }
}

// Inside the shell an unusable stored text goes to its own file; true once the file holds it.
export async function writeUnusableFile(text: string): Promise<boolean> {
  try {
    await writeAppDataFile(unusableFileName, text);
    return true;
  } catch (err) {
    console.warn('[store] unusable stored records could not be written to their file:', err);
    return false;
  }
}

// Outside the shell (or when the file cannot be written) the side key keeps it; false when there is no room.
export function setAsideLocally(text: string): boolean {
  return writeLocal(unusableStoreKey, text);
}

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
      '<p>Her şey bu bilgisayarda tutulur; kasa ve kilitli notlar şifrelidir. Bulut yok. İyi çalışmalar.</p>',
    pinned: true,
  };
}

export function firstRunData(now: number): StoreData {
  return { ...emptyData(), notes: [welcomeNote(now)] };
}
