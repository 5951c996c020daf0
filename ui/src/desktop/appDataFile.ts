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
    if (isRecord(read) && isRecord(read.records) && typeof read.tag === 'string') return { kind: 'records', records: read.records, tag: read.tag };
    return { kind: 'failed', error: 'not a text' };
  } catch (error) {
    return readFailure(error);
  }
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
