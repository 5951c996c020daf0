// One pass over the inbox folder: read the settled items, apply the new ones, delete what was applied and move
// what failed into the failure folder, where the tool server finds it as a failure marker.
import type { BridgeFiles } from './bridgeFiles';
import type { InboxItem } from './inboxItem';
import { selectNewItems, type InboxFile } from './seenList';

export const inboxFolder = 'gelen';
export const failureFolder = 'gelen/hatali';
// The tool server renames an item into place; a younger file may still be replaced, so it waits a tick.
export const settleMs = 1500;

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
}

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

async function scanOnce(apply: (items: InboxItem[]) => string[], { files, toHtml, now = Date.now }: ScanOptions) {
  await files.makeFolder(inboxFolder);
  const entries = await files.list(inboxFolder);
  if (!entries) return 0;
  const read: InboxFile[] = [];
  for (const entry of entries) {
    if (!entry.isFile || !isInboxItemName(entry.name)) continue;
    const path = `${inboxFolder}/${entry.name}`;
    const modified = await files.modifiedAt(path);
    if (modified !== null && now() - modified < settleMs) continue;
    const text = await files.readText(path);
    if (text !== null) read.push({ name: entry.name, text });
  }
  if (read.length === 0) return 0;

  const { items, unreadable, commit } = await selectNewItems(read, toHtml);
  const failed = [...unreadable, ...(items.length > 0 ? apply(items) : [])];
  commit(failed);
  const failedNames = new Set(failed);
  if (failedNames.size > 0) await files.makeFolder(failureFolder);
  for (const file of read) {
    const path = `${inboxFolder}/${file.name}`;
    if (failedNames.has(file.name)) {
      await files.rename(path, `${failureFolder}/${failureMarkerName(file.name, new Date(now()))}`);
    } else {
      await files.remove(path);
    }
  }
  return items.length + unreadable.length - failed.length;
}
