// The bridge's file work through the shell's file service. Paths are relative to the application-data folder.
// Nothing here throws: every failure comes back as false or null, and the callers try again later.
import { makeAppDataFolder, readAppDataFile, removeAppDataFile, renameAppDataFile, replaceAppDataFile } from '../desktop/appDataFile';
import { invoke, type DirEntry } from '../desktop/shell';

export interface FileStatus {
  // Milliseconds since the epoch; null when unknown.
  modified: number | null;
  // Bytes; null when unknown.
  size: number | null;
}

export interface BridgeFiles {
  writeText(path: string, text: string): Promise<boolean>;
  rename(from: string, to: string): Promise<boolean>;
  remove(path: string): Promise<boolean>;
  makeFolder(path: string): Promise<boolean>;
  list(path: string): Promise<DirEntry[] | null>;
  // Null when the status cannot be read.
  status(path: string): Promise<FileStatus | null>;
  // Null as well for a file larger than `maxBytes` bytes, which the shell refuses without reading it.
  readText(path: string, maxBytes?: number): Promise<string | null>;
}

const succeeded = (work: Promise<{ ok: boolean }>) => work.then((outcome) => outcome.ok);

export const shellFiles: BridgeFiles = {
  writeText: (path, data) => succeeded(replaceAppDataFile(path, data)),
  rename: (oldPath, newPath) => succeeded(renameAppDataFile(oldPath, newPath)),
  remove: (path) => succeeded(removeAppDataFile(path)),
  makeFolder: (path) => succeeded(makeAppDataFolder(path)),
  list: (path) => invoke('plugin:fs|read_dir', { path }).catch(() => null),
  status: (path) =>
    invoke('plugin:fs|stat', { path }).then(
      (s) => ({ modified: typeof s.mtime === 'number' ? s.mtime : null, size: typeof s.size === 'number' ? s.size : null }),
      () => null,
    ),
  readText: (path, maxBytes) => readAppDataFile(path, maxBytes).then((read) => (read.kind === 'text' ? read.text : null)),
};

// Writes the whole text under the name plus ".tmp" and renames it over the file, so a reader never meets half a file.
export async function writeThroughTemporary(files: BridgeFiles, path: string, text: string): Promise<boolean> {
  const temporary = `${path}.tmp`;
  return (await files.writeText(temporary, text)) && (await files.rename(temporary, path));
}
