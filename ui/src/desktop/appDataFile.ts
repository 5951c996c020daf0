// The files of the application-data folder, through the shell's file service: one set of helpers for the records,
// the app password and the assistant bridge. Paths are relative to that folder. Nothing here throws: a failure
// comes back as a value with the shell's error text, and the caller decides what it means.
import { isRecord, type LooseRecord } from '../base/looseRecord';
import { invoke, isDesktopShell, isMissingFileError } from './shell';

// `not-plain`: the shell found something other than a plain file at the name (a link, a FIFO, a directory) and
// neither followed nor read it; the caller can move the entry aside instead of trying again.
export type FileRead = { kind: 'text'; text: string } | { kind: 'absent' } | { kind: 'not-plain' } | { kind: 'failed'; error: unknown };
export type FileDone = { ok: true } | { ok: false; error: unknown };

const done = (work: Promise<unknown>): Promise<FileDone> =>
  work.then(
    () => ({ ok: true }) as const,
    (error: unknown) => ({ ok: false, error }) as const,
  );

// A file's text; "absent" only when the system says the file is not there. A file larger than `limit` bytes is
// refused unread.
export async function readAppDataFile(path: string, limit?: number): Promise<FileRead> {
  if (!isDesktopShell()) return { kind: 'absent' };
  try {
    const text = await invoke('plugin:fs|read_text_file', limit === undefined ? { path } : { path, limit });
    return typeof text === 'string' ? { kind: 'text', text } : { kind: 'failed', error: 'not a text' };
  } catch (error) {
    return readFailure(error);
  }
}

function readFailure(error: unknown): FileRead {
  if (isMissingFileError(error)) return { kind: 'absent' };
  return isNotPlainFileError(error) ? { kind: 'not-plain' } : { kind: 'failed', error };
}

// A records file: the object it holds with the tag of its text, read without the page ever holding that text
// (megabytes of it, two bytes a character once one Turkish letter is in it); a file that holds no object comes as
// its text, as readAppDataFile gives it.
export type RecordsFileRead = FileRead | { kind: 'records'; records: LooseRecord; tag: string };

export async function readAppDataRecords(path: string): Promise<RecordsFileRead> {
  if (!isDesktopShell()) return { kind: 'absent' };
  try {
    const read = await invoke('plugin:fs|read_text_file', { path, records: true });
    if (typeof read === 'string') return { kind: 'text', text: read };
    if (!isRecord(read) || !Array.isArray(read.parts) || typeof read.tag !== 'string') return { kind: 'failed', error: 'not a text' };
    const records = await joinedParts(read.parts);
    return records ? { kind: 'records', records, tag: read.tag } : { kind: 'failed', error: 'not a text' };
  } catch (error) {
    return readFailure(error);
  }
}

// The shell cuts a large file's object into parts of a megabyte or so, each the object of some of its members, so
// that the engine never holds a copy of the whole file on its way to the parse. A part comes as the object itself
// or, in a large answer, as the address to fetch its JSON text from, once. Joined in order, a name met again
// continues its array; the names are the file's own, "__proto__" included, so each is defined, not assigned.
async function joinedParts(parts: unknown[]): Promise<LooseRecord | null> {
  const records: LooseRecord = {};
  for (const part of parts) {
    const members: unknown = typeof part === 'string' ? await fetchedPart(part) : part;
    if (!isRecord(members)) return null;
    for (const name of Object.keys(members)) {
      const value = members[name];
      if (!Object.hasOwn(records, name)) {
        Object.defineProperty(records, name, { value, writable: true, enumerable: true, configurable: true });
        continue;
      }
      const held = records[name];
      if (!Array.isArray(held) || !Array.isArray(value)) return null;
      for (const item of value) held.push(item);
    }
  }
  return records;
}

async function fetchedPart(address: string): Promise<unknown> {
  const response = await fetch(address, { cache: 'no-store' });
  if (!response.ok) throw new Error(`a part of the records could not be fetched: ${response.status}`);
  return response.json();
}

// The shell's refusal to touch a data-folder entry that is not a plain file.
export function isNotPlainFileError(error: unknown): boolean {
  return typeof error === 'string' && error.startsWith('not a plain file: ');
}

export function makeAppDataFolder(path = '.'): Promise<FileDone> {
  return done(invoke('plugin:fs|mkdir', { path, recursive: true }));
}

// Replaces the file (the shell writes a temporary file and renames it) without making its folder first.
export function replaceAppDataFile(path: string, text: string): Promise<FileDone> {
  return done(invoke('plugin:fs|write_text_file', { path, data: text }));
}

// The folder made first, since a first start or a deleted folder has none; a failure to make it is left to the
// write to report.
export async function writeAppDataFile(path: string, text: string): Promise<FileDone> {
  await makeAppDataFolder();
  return replaceAppDataFile(path, text);
}

// Adds the text at the end of the file (made when missing); the shell has it on the disk before it answers.
export function appendAppDataFile(path: string, text: string): Promise<FileDone> {
  return done(invoke('plugin:fs|write_text_file', { path, data: text, append: true }));
}

export function renameAppDataFile(from: string, to: string): Promise<FileDone> {
  return done(invoke('plugin:fs|rename', { oldPath: from, newPath: to }));
}

export function removeAppDataFile(path: string): Promise<FileDone> {
  return done(invoke('plugin:fs|remove', { path }));
}
