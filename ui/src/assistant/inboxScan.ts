// One pass over the inbox folder: read the settled items, apply the new ones, delete what was applied and move
// what failed into the failure folder, where the tool server finds it as a failure marker.
import type { SaveStatus } from '../store/types';
import type { BridgeFiles } from './bridgeFiles';
import type { InboxItem } from './inboxItem';
import { selectNewItems, type InboxFile } from './seenList';

export const inboxFolder = 'gelen';
export const failureFolder = 'gelen/hatali';
// The tool server renames an item into place; a younger file may still be replaced, so it waits a tick.
export const settleMs = 1500;
// The tool server reads request lines of up to 16 MiB, and an item holds one request's texts and a few header
// lines: a larger file cannot be an item, and reading it whole would hold the page for nothing.
export const largestItemBytes = (16 << 20) + (64 << 10);

// The item's stem, ".", the time of the move with ":" and "." turned into "-", ".md".
export function failureMarkerName(name: string, at: Date): string {
  return `${name.replace(/\.md$/i, '')}.${at.toISOString().replace(/[:.]/g, '-')}.md`;
}

export function isInboxItemName(name: string): boolean {
  return !name.startsWith('.') && /\.md$/i.test(name);
}

export interface ScanOptions {
  files: BridgeFiles;
  toHtml: (markdown: string) => string;
  now?: () => number;
  // Whether the store takes changes and keeps them now: before its records are open, when they cannot be read, or
  // while no copy takes its writes (a full data folder), the inbox is left as it is. Always, when not given.
  saving?: () => boolean;
  // Resolves true once the store keeps the changes made so far; an item's file is deleted only then.
  kept?: () => Promise<boolean>;
}

// The statuses under which the store keeps a change it takes. Under any other an applied item would be held in
// memory alone while its file, the one copy that lasts, is marked seen: it waits in the inbox instead.
export function storeKeepsChanges(status: SaveStatus): boolean {
  return status === 'saved' || status === 'folder-only';
}

// A scan waits this long at most for the store to keep what it applied; the files then stay for a later scan.
export const keptWaitMs = 4000;

let scanning = false;

// Never rejects: the ticks start it without waiting, and a scan that broke off leaves its files for the next one.
export async function scanInbox(apply: (items: InboxItem[]) => string[], options: ScanOptions): Promise<number> {
  if (scanning) return 0;
  scanning = true;
  try {
    return await scanOnce(apply, options);
  } catch {
    return 0;
  } finally {
    scanning = false;
  }
}

async function scanOnce(apply: (items: InboxItem[]) => string[], options: ScanOptions) {
  const { files, toHtml, now = Date.now, saving = () => true, kept = async () => true } = options;
  if (!saving()) return 0;
  await files.makeFolder(inboxFolder);
  const entries = await files.list(inboxFolder);
  if (!entries) return 0;
  // In listing order: the files read, and those too large to be an item, which fail without being read.
  const taken: string[] = [];
  const read: InboxFile[] = [];
  const oversized: string[] = [];
  for (const entry of entries) {
    if (!entry.isFile || !isInboxItemName(entry.name)) continue;
    const path = `${inboxFolder}/${entry.name}`;
    const status = await files.status(path);
    if (status?.modified != null && now() - status.modified < settleMs) continue;
    if (status?.size != null && status.size > largestItemBytes) {
      oversized.push(entry.name);
      taken.push(entry.name);
      continue;
    }
    // The limit also holds when the file grew since its status was read; it then waits for the next scan.
    const text = await files.readText(path, largestItemBytes);
    if (text === null) continue;
    read.push({ name: entry.name, text });
    taken.push(entry.name);
  }
  if (taken.length === 0) return 0;

  // The store may have stopped saving while the files were read.
  if (!saving()) return 0;
  const { items, unreadable, commit } = await selectNewItems(read, toHtml);
  const applyFailed = items.length > 0 ? apply(items) : [];
  const failed = [...oversized, ...unreadable, ...applyFailed];
  commit(failed);
  const failedNames = new Set(failed);
  if (failedNames.size > 0) await files.makeFolder(failureFolder);
  for (const name of taken) {
    if (!failedNames.has(name)) continue;
    await files.rename(`${inboxFolder}/${name}`, `${failureFolder}/${failureMarkerName(name, new Date(now()))}`);
  }
  // An applied item is deleted only once the store keeps its change; until then it stays, and the seen list keeps
  // a later scan from applying it twice.
  if (taken.some((name) => !failedNames.has(name)) && !(await kept())) return items.length - applyFailed.length;
  for (const name of taken) {
    if (!failedNames.has(name)) await files.remove(`${inboxFolder}/${name}`);
  }
  return items.length - applyFailed.length;
}
