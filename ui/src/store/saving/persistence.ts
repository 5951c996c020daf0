// Where the records live between runs: local storage `velora:v1` and, inside the shell, the backup file and its
// journal file in the application-data folder. The store decides when to call these; they never throw.
import {
  appendAppDataFile,
  makeAppDataFolder,
  readAppDataFile,
  readAppDataRecords,
  removeAppDataFile,
  renameAppDataFile,
  replaceAppDataFile,
  writeAppDataFile,
  isNotPlainFileError,
  type FileDone,
  type FileRead,
  type RecordsFileRead,
} from '../../desktop/appDataFile';
import { isDesktopShell } from '../../desktop/shell';
import { dayMs, pad2 } from '../../base/dayText';
import { readLocal, writeLocal } from '../../desktop/localStore';
import { withCurrencyDefaults } from '../records/recordMembers';
import { parseStoreObject, readStoreObject } from './storeFile';
import type { Note, StoreData } from '../types';

export const storeKey = 'velora:v1';
// Outside the shell an unusable stored text is set aside here before anything else may take its place.
export const unusableStoreKey = 'velora:v1:unusable';
export const backupFileName = 'data-backup.json';
// A backup text longer than this goes to the shell in parts, appended to a file of their own that then takes the
// backup file's place: one message of the whole store would hold both the page and the shell's main thread (which
// forwards keys and draws frames) for a long moment each.
export const backupPartChars = 64 * 1024;
export const backupPartFileName = 'data-backup.json.part';
// The changes since the backup file was last written whole, one entry a line, each naming the file text it
// applies over.
export const journalFileName = 'data-journal.jsonl';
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

// How the read of the backup file ended. Only "absent", a text or the records it holds say what the file holds; a
// failure says nothing.
export type BackupRead = RecordsFileRead;

export function readBackupFile(): Promise<BackupRead> {
  return readAppDataRecords(backupFileName);
}

// Where the part that starts at `from` ends: never between the two halves of a surrogate pair, which would reach
// the shell as two broken characters.
function partEnd(text: string, from: number): number {
  const end = Math.min(text.length, from + backupPartChars);
  if (end === text.length) return end;
  const last = text.charCodeAt(end - 1);
  return last >= 0xd800 && last <= 0xdbff ? end - 1 : end;
}

function must(outcome: FileDone): void {
  if (!outcome.ok) throw outcome.error;
}

// The backup file replaced by a long text sent part by part, so that a key pressed meanwhile waits for one part.
// The file is replaced only once every part is written; when `hurry` says so (the page is ending) the rest goes
// as one part. A part file left by a failed write would hold the folder's room: it goes.
async function writeBackupInParts(text: string, hurry: () => boolean): Promise<void> {
  await makeAppDataFolder();
  try {
    for (let from = 0; from < text.length; ) {
      const end = hurry() ? text.length : partEnd(text, from);
      const data = text.slice(from, end);
      // The first part replaces whatever a stopped write left behind.
      must(await (from === 0 ? replaceAppDataFile(backupPartFileName, data) : appendAppDataFile(backupPartFileName, data)));
      from = end;
    }
    must(await renameAppDataFile(backupPartFileName, backupFileName));
  } catch (error) {
    if (!(await removeAppDataFile(backupPartFileName)).ok) await replaceAppDataFile(backupPartFileName, '');
    throw error;
  }
}

// Resolves true when the file now holds the text; never rejects.
export async function writeBackupFile(text: string, hurry: () => boolean = () => false): Promise<boolean> {
  if (!isDesktopShell()) return false;
  try {
    if (text.length > backupPartChars) await writeBackupInParts(text, hurry);
    else must(await writeAppDataFile(backupFileName, text));
    return true;
  } catch (err) {
    console.warn('[backup] the backup file in the app-data folder could not be written; it is out of date:', err);
    return false;
  }
}

export function readJournalFile(): Promise<FileRead> {
  return readAppDataFile(journalFileName);
}

// One line more at the end of the journal file; true once the disk holds it.
export async function appendJournalFile(line: string): Promise<boolean> {
  const outcome = await appendAppDataFile(journalFileName, line);
  if (!outcome.ok) console.warn('[backup] a change could not be added to the journal file:', outcome.error);
  return outcome.ok;
}

// The journal file replaced by the given lines (none after a full write of the backup file).
export async function resetJournalFile(text: string): Promise<boolean> {
  return (await replaceAppDataFile(journalFileName, text)).ok;
}

// The local time of a start in the names of what it sets aside, so an earlier one set aside stays.
function asideStamp(now: number): string {
  const d = new Date(now);
  const day = `${d.getFullYear()}${pad2(d.getMonth() + 1)}${pad2(d.getDate())}`;
  return `${day}-${pad2(d.getHours())}${pad2(d.getMinutes())}${pad2(d.getSeconds())}-${String(d.getMilliseconds()).padStart(3, '0')}`;
}

export const journalAsideName = (now: number) => `data-journal-aside-${asideStamp(now)}.jsonl`;
export const partAsideName = (now: number) => `data-backup-part-aside-${asideStamp(now)}`;

// Something other than a plain file where the journal file or the part file should be (a link, a FIFO, a
// directory, as a restored folder may hold) is moved aside by its own name, never followed. Gives the new name,
// or null when it could not be moved.
export async function setAsideEntry(from: string, to: string): Promise<string | null> {
  const moved = await renameAppDataFile(from, to);
  if (moved.ok) return to;
  console.warn(`[store] ${from} is not a plain file and could not be set aside:`, moved.error);
  return null;
}

// A part file left by a stopped write holds nothing of use: it goes at the start; one that is not a plain file is
// moved aside. False when something that is not a plain file stays there.
export async function clearPartFile(now: number): Promise<boolean> {
  const removed = await removeAppDataFile(backupPartFileName);
  if (removed.ok || !isNotPlainFileError(removed.error)) return true;
  return (await setAsideEntry(backupPartFileName, partAsideName(now))) !== null;
}

// Journal lines that name another backup text may be the only copy of those changes: they go to a file of their
// own before the journal starts afresh. Gives its name, or null when it could not be written.
export async function writeJournalAside(lines: readonly string[], now: number): Promise<string | null> {
  const name = journalAsideName(now);
  const written = await replaceAppDataFile(name, lines.map((line) => `${line}\n`).join(''));
  if (written.ok) return name;
  console.warn('[store] journal lines of another backup text could not be set aside:', written.error);
  return null;
}

// A backup file that cannot be read as records is moved aside, byte for byte, under a name of its own (the time
// of the start in it, so an earlier one set aside stays), before anything may take its place. Gives that name,
// or null when the file could not be moved.
export async function setAsideBackupFile(now: number): Promise<string | null> {
  const name = `data-backup-unusable-${asideStamp(now)}.json`;
  const moved = await renameAppDataFile(backupFileName, name);
  if (moved.ok) return name;
  console.warn('[store] the unusable backup file could not be set aside; it is left as it is and not written:', moved.error);
  return null;
}

// Inside the shell an unusable stored text goes to its own file; true once the file holds it.
export async function writeUnusableFile(text: string): Promise<boolean> {
  const written = await writeAppDataFile(unusableFileName, text);
  if (!written.ok) console.warn('[store] unusable stored records could not be written to their file:', written.error);
  return written.ok;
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
