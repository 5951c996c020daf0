// An in-memory folder behind the BridgeFiles seam, for the assistant's tests. `fail` names operations
// ("remove:paylasim.json") that fail until taken out again.
import type { BridgeFiles } from './bridgeFiles';

export interface MemoryFiles extends BridgeFiles {
  texts: Map<string, string>;
  times: Map<string, number>;
  folders: Set<string>;
  fail: Set<string>;
  log: string[];
}

export function memoryFiles(): MemoryFiles {
  const texts = new Map<string, string>();
  const times = new Map<string, number>();
  const folders = new Set<string>();
  const fail = new Set<string>();
  const log: string[] = [];
  const step = async (op: string, path: string) => {
    log.push(`${op}:${path}`);
    await Promise.resolve();
    return !fail.has(`${op}:${path}`);
  };
  return {
    texts,
    times,
    folders,
    fail,
    log,
    async writeText(path, text) {
      if (!(await step('write', path))) return false;
      texts.set(path, text);
      return true;
    },
    async rename(from, to) {
      if (!(await step('rename', from)) || !texts.has(from)) return false;
      if (from === to) return true;
      texts.set(to, texts.get(from) as string);
      texts.delete(from);
      return true;
    },
    async remove(path) {
      if (!(await step('remove', path)) || !texts.has(path)) return false;
      texts.delete(path);
      return true;
    },
    async makeFolder(path) {
      if (!(await step('mkdir', path))) return false;
      folders.add(path);
      return true;
    },
    async list(path) {
      if (!(await step('list', path)) || !folders.has(path)) return null;
      const names = [...texts.keys()]
        .filter((p) => p.startsWith(`${path}/`) && !p.slice(path.length + 1).includes('/'))
        .map((p) => p.slice(path.length + 1));
      const subfolders = [...folders].filter((p) => p.startsWith(`${path}/`)).map((p) => p.slice(path.length + 1));
      return [
        ...names.map((name) => ({ name, isFile: true, isDirectory: false, isSymlink: false })),
        ...subfolders.map((name) => ({ name, isFile: false, isDirectory: true, isSymlink: false })),
      ].sort((a, b) => (a.name < b.name ? -1 : 1));
    },
    async modifiedAt(path) {
      if (!(await step('stat', path))) return null;
      return times.get(path) ?? null;
    },
    async readText(path) {
      if (!(await step('read', path))) return null;
      return texts.get(path) ?? null;
    },
  };
}
