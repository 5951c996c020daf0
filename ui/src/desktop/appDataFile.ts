// The files of the application-data folder, through the shell's file service: one set of helpers for the records,
// the app password and the assistant bridge. Paths are relative to that folder. Nothing here throws: a failure
// comes back as a value with the shell's error text, and the caller decides what it means.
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
    if (isMissingFileError(error)) return { kind: 'absent' };
    return isNotPlainFileError(error) ? { kind: 'not-plain' } : { kind: 'failed', error };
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
