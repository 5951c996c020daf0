// An in-memory folder behind the BridgeFiles seam, for the assistant's tests. `fail` names operations
// ("remove:paylasim.json") that fail until taken out again. `sizes` gives a file the size its status reports
// in place of its text's, so a test can stand for a huge file without holding one.
import type { BridgeFiles } from './bridgeFiles';

export interface MemoryFiles extends BridgeFiles {
  texts: Map<string, string>;
  times: Map<string, number>;
  sizes: Map<string, number>;
  folders: Set<string>;
  fail: Set<string>;
  log: string[];
}

const byteLength = (text: string) => new TextEncoder().encode(text).length;

export function memoryFiles(): MemoryFiles {
  const texts = new Map<string, string>();
  const times = new Map<string, number>();
  const sizes = new Map<string, number>();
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
    sizes,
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
    async status(path) {
      if (!(await step('stat', path)) || !texts.has(path)) return null;
      return { modified: times.get(path) ?? null, size: sizes.get(path) ?? byteLength(texts.get(path) as string) };
    },
    async readText(path, maxBytes) {
      if (!(await step('read', path))) return null;
      const text = texts.get(path);
      return text === undefined || (maxBytes !== undefined && byteLength(text) > maxBytes) ? null : text;
    },
  };
}
