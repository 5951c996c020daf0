// How a start finds the stored records: the phases of a start, when the records are opened, where they are looked
// for (local storage first, then the data folder: the backup file with its journal file over it), and what each
// copy starts from. The store (recordStore.ts) carries the plan out.
import { isRecord, type LooseRecord } from '../../base/looseRecord';
import { readJournalLines, textTag } from './journal';
import { removeLocal } from '../../desktop/localStore';
import { readLocalCopy } from './localCopy';
import {
  clearPartFile,
  journalAsideName,
  journalFileName,
  purgeTrash,
  readBackupFile,
  setAsideEntry,
  writeJournalAside,
  readJournalFile,
  setAsideBackupFile,
  setAsideLocally,
  storeKey,
  writeUnusableFile,
} from './persistence';
import { loadSettings } from '../records/settings';
import { collectionNames, parseStoreObject } from './storeFile';
import { loadTimer } from '../records/timerState';
import type { StoreData, StoreState } from '../types';
import { startView } from '../records/viewOperations';

// Where the store is in its life. Only in "saving" are the records on screen and changes written; before it a start
// may only keep an unusable stored text and set aside a backup file that holds no records.
//   new      made; nothing read yet
//   waiting  started; the records open once a screen behind the lock asks for them, or once the lock screen has
//            been up for a moment
//   reading  inside the shell with nothing usable in local storage: the data folder is being read
//   unread   the data folder could not be read: this run shows and writes no records
//   saving   the records are open and every change is written
export type StorePhase = 'new' | 'waiting' | 'reading' | 'unread' | 'saving';

export const phaseMoves: Readonly<Record<StorePhase, readonly StorePhase[]>> = {
  new: ['waiting'],
  waiting: ['reading', 'saving'],
  reading: ['saving', 'unread'],
  unread: [],
  saving: [],
};

// Stored records not yet asked for (the lock screen shows) are opened this long after the start, once the lock
// screen is up and answering, rather than in the frames that draw it.
export const lockedOpenDelayMs = 1000;
// A view that is not drawn (hidden at start) gets no frames: the opening then waits this long at most.
const frameLimitMs = 1000;
// A failed read of the data folder is tried again after these pauses before the start gives up on it.
export const backupReadRetryMs: readonly number[] = [300, 1200];
// A read that has not answered by then is shown as not saving, though it may still end.
export const backupReadPatienceMs = 3000;

// Runs `open` once the records are wanted (`want` is called) or after the lock screen's delay, in a task after the
// next frame, so that what is on screen is drawn before the costly read.
export function openWhenWanted(open: () => void): { want: () => void } {
  let wanted = false;
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    open();
  };
  const afterFrame = () => {
    if (wanted) return;
    wanted = true;
    if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(once, 0));
    setTimeout(once, frameLimitMs);
  };
  setTimeout(afterFrame, lockedOpenDelayMs);
  return { want: afterFrame };
}

// The start's Trash purge, on the records a start read or restored; the same object when nothing goes.
export function purgedTrash<T extends Pick<StoreData, 'notes'>>(data: T, now: number): T {
  const notes = purgeTrash(data.notes, loadSettings().purgeDays, now);
  return notes === data.notes ? data : { ...data, notes };
}

// The state of opened records: the notes screen, the first note open, the stopwatch as given.
export function openedState(data: StoreData, timer: StoreState['timer']): StoreState {
  return { ...data, screen: 'notes', activeFolderId: null, ...startView(data.notes), timer };
}

// What the window holds before the records are open: no records, the stopwatch as stored.
export function openingState(now: number): StoreState {
  const none = Object.fromEntries(collectionNames.map((name) => [name, []])) as unknown as StoreData;
  return openedState(none, loadTimer(now));
}

// How the read of the data folder ended:
//   failed   it could not be read (after the retries)
//   none     no records there: no file, or one set aside (`setAside` names it; `locked`: it could not be moved)
//   records  the backup file's object with the journal file laid over it, its tag, the journal's line count, the
//            newest change they hold, whether the journal ends inside a line, and the name of what was set aside
//            (a journal that is not a plain file, or its lines of another backup text; `keepJournal`: those lines
//            could not be set aside, so the folder is not written in this run)
export type FolderRead =
  | { kind: 'failed' }
  | { kind: 'none'; setAside: string | null; locked: boolean }
  | { kind: 'records'; file: LooseRecord; tag: string; lines: number; seq: number; torn: boolean; setAside: string | null; keepJournal: boolean };

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

type Read = Awaited<ReturnType<typeof readBackupFile>>;

type JournalRead = Awaited<ReturnType<typeof readJournalFile>>;

async function readOnce(): Promise<{ backup: Read; journal: JournalRead | null }> {
  const backup = await readBackupFile();
  if (backup.kind !== 'records' && (backup.kind !== 'text' || !backup.text)) return { backup, journal: null };
  return { backup, journal: await readJournalFile() };
}

// The backup file's object and the tag of its text, when it holds one: parsed by the shell's reply itself, or from
// the text when it came as one.
function backupObject(backup: Extract<Read, { kind: 'records' | 'text' }>): { file: LooseRecord; tag: string } | null {
  if (backup.kind === 'records') return { file: backup.records, tag: backup.tag };
  const file = parseStoreObject(backup.text);
  return file ? { file, tag: textTag(backup.text) } : null;
}

// Reads the data folder, trying a failed read again; `trouble` is told when a read fails or is slow. A journal
// that cannot be read is never taken as empty: its changes may be the newest.
export async function readDataFolder(now: number, trouble: () => void): Promise<FolderRead> {
  const patience = setTimeout(trouble, backupReadPatienceMs);
  let read;
  try {
    if (!(await clearPartFile(now))) return { kind: 'failed' };
    read = await readOnce();
    for (const delay of backupReadRetryMs) {
      if (read.backup.kind !== 'failed' && read.journal?.kind !== 'failed') break;
      trouble();
      await pause(delay);
      read = await readOnce();
    }
  } finally {
    clearTimeout(patience);
  }
  const { backup, journal } = read;
  if (backup.kind === 'failed' || backup.kind === 'not-plain' || journal?.kind === 'failed') {
    console.warn('[store] the data folder could not be read; this run saves nothing:', backup.kind === 'failed' ? backup.error : backup.kind);
    return { kind: 'failed' };
  }
  if (backup.kind === 'absent' || (backup.kind === 'text' && !backup.text)) return { kind: 'none', setAside: null, locked: false };
  const found = backupObject(backup);
  // A file that holds no records (cut short, say) may still be all that is left of them: it is moved aside,
  // never written over, and the start says where it went.
  if (!found || !collectionNames.some((name) => Array.isArray(found.file[name]))) {
    const name = await setAsideBackupFile(now);
    return { kind: 'none', setAside: name, locked: name === null };
  }
  const { file, tag } = found;
  let setAside: string | null = null;
  let lines = '';
  if (journal?.kind === 'not-plain') {
    // Never followed: the start goes on from the backup file alone and says where the entry went.
    setAside = await setAsideEntry(journalFileName, journalAsideName(now));
    if (setAside === null) return { kind: 'failed' };
  } else if (journal?.kind === 'text') {
    lines = journal.text;
  }
  const laid = readJournalLines(file as unknown as StoreData, lines, tag);
  // Lines kept nowhere else: when they cannot be set aside the journal may not start afresh, so this run opens the
  // records but never writes the folder.
  let keepJournal = false;
  if (laid.foreign.length > 0) {
    const written = await writeJournalAside(laid.foreign, now);
    setAside = written ?? setAside;
    keepJournal = written === null;
  }
  const out = laid.lines === 0 ? file : (laid.data as unknown as LooseRecord);
  return { kind: 'records', file: isRecord(out) ? out : file, tag, lines: laid.lines, seq: laid.seq, torn: laid.torn, setAside, keepJournal };
}

// Where the start found the records in local storage, and where it goes on from there:
//   local       local storage holds them
//   first-run   outside the shell, nothing usable stored: the first-run content, saved at once unless an unusable
//               stored text found no room beside it (`localLocked`); it then stays where it is and this run keeps
//               its records in memory
//   folder      inside the shell, nothing usable in local storage: the data folder is read (startFromFolder),
//               after keeping `unusable`, the stored text that held no records, if there was one
export type LocalStart =
  | { kind: 'local'; data: StoreData; seq: number }
  | { kind: 'first-run'; localLocked: boolean }
  | { kind: 'folder'; unusable: string | null };

export function startFromLocal(inShell: boolean): LocalStart {
  const stored = readLocalCopy();
  if (stored.kind === 'records') return { kind: 'local', data: stored.data, seq: stored.seq };
  const unusable = stored.kind === 'unusable' ? stored.text : null;
  if (inShell) return { kind: 'folder', unusable };
  return { kind: 'first-run', localLocked: unusable !== null && !setAsideLocally(unusable) };
}

// The data folder's read, and whether local storage must be left as it is (`localLocked`: an unusable text there
// found room neither in the folder nor beside it in local storage).
export type FolderStart = { kind: 'failed' } | (Exclude<FolderRead, { kind: 'failed' }> & { localLocked: boolean });

// Keeps an unusable text first (in the data folder, else beside it in local storage), then reads the folder.
export async function startFromFolder(unusable: string | null, now: () => number, trouble: () => void): Promise<FolderStart> {
  let localLocked = false;
  if (unusable !== null) {
    if (await writeUnusableFile(unusable)) removeLocal(storeKey);
    else localLocked = !setAsideLocally(unusable);
  }
  const read = await readDataFolder(now(), trouble);
  return read.kind === 'failed' ? read : { ...read, localLocked };
}

// Which copy a start inside the shell opens: the one holding the newest change (`localSeq` null: local storage
// holds no records). Local storage wins a tie, so a store from before change numbers were kept starts as it always
// did, and a folder put back by hand from earlier loses to it. A folder that could not be read opens nothing: its
// journal may hold changes no other copy has (the store may still show local storage's records, never writing the
// folder).
export function newerCopy(localSeq: number | null, folder: FolderStart): 'local' | 'folder' | 'unread' {
  if (folder.kind === 'failed') return 'unread';
  if (localSeq === null) return 'folder';
  if (folder.kind !== 'records') return 'local';
  return localSeq >= folder.seq ? 'local' : 'folder';
}
