// The bridge's file work through the shell's file service. Paths are relative to the application-data folder.
// Nothing here throws: every failure comes back as false or null, and the callers try again later.
import { invoke, type DirEntry } from '../desktop/shell';

export interface BridgeFiles {
  writeText(path: string, text: string): Promise<boolean>;
  rename(from: string, to: string): Promise<boolean>;
  remove(path: string): Promise<boolean>;
  makeFolder(path: string): Promise<boolean>;
  list(path: string): Promise<DirEntry[] | null>;
  // Milliseconds since the epoch; null when unknown or the status cannot be read.
  modifiedAt(path: string): Promise<number | null>;
  readText(path: string): Promise<string | null>;
}

const succeeded = (work: Promise<unknown>) => work.then(
  () => true,
  () => false,
);

export const shellFiles: BridgeFiles = {
  writeText: (path, data) => succeeded(invoke('plugin:fs|write_text_file', { path, data })),
  rename: (oldPath, newPath) => succeeded(invoke('plugin:fs|rename', { oldPath, newPath })),
  remove: (path) => succeeded(invoke('plugin:fs|remove', { path })),
  makeFolder: (path) => succeeded(invoke('plugin:fs|mkdir', { path, recursive: true })),
  list: (path) => invoke('plugin:fs|read_dir', { path }).catch(() => null),
  modifiedAt: (path) =>
    invoke('plugin:fs|stat', { path }).then(
      (s) => (typeof s.mtime === 'number' ? s.mtime : null),
      () => null,
    ),
  readText: (path) => invoke('plugin:fs|read_text_file', { path }).catch(() => null),
};

// Writes the whole text under the name plus ".tmp" and renames it over the file, so a reader never meets half a file.
export async function writeThroughTemporary(files: BridgeFiles, path: string, text: string): Promise<boolean> {
  const temporary = `${path}.tmp`;
  return (await files.writeText(temporary, text)) && (await files.rename(temporary, path));
}
