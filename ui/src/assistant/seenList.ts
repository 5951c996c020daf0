// The inbox files already imported, by name and content, so a file whose removal failed (or one put back
// unchanged) is never applied twice.
import { readLocalJson, writeLocal } from '../desktop/localStore';
import { parseInboxItem, type InboxItem } from './inboxItem';

export const seenKey = 'velora:inbox-seen';
export const seenLimit = 500;

export interface InboxFile {
  name: string;
  text: string;
}

export async function contentHash(text: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest).subarray(0, 16), (b) => b.toString(16).padStart(2, '0')).join('');
}

export function loadSeen(): string[] {
  const value = readLocalJson(seenKey);
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];
}

export function saveSeen(list: readonly string[]): void {
  writeLocal(seenKey, JSON.stringify(list.slice(-seenLimit)));
}

const fileOrder = new Intl.Collator();

export interface Selection {
  items: InboxItem[];
  // Files whose text could not be read into an item: failed like an item that could not be applied.
  unreadable: string[];
  // Records the parsed files, except the failed ones, as seen.
  commit: (failed?: readonly string[]) => void;
}

export async function selectNewItems(files: readonly InboxFile[], toHtml: (markdown: string) => string): Promise<Selection> {
  const seenList = loadSeen();
  const seen = new Set(seenList);
  const sorted = [...files].sort((a, b) => fileOrder.compare(a.name, b.name));
  const keys = await Promise.all(sorted.map(async (f) => `${f.name}:${await contentHash(f.text)}`));
  const fresh: { name: string; key: string }[] = [];
  const items: InboxItem[] = [];
  const unreadable: string[] = [];
  sorted.forEach((file, i) => {
    if (seen.has(keys[i])) return;
    fresh.push({ name: file.name, key: keys[i] });
    try {
      items.push(parseInboxItem(file.name, file.text, toHtml));
    } catch {
      unreadable.push(file.name);
    }
  });
  return {
    items,
    unreadable,
    commit: (failed = []) => {
      const failedNames = new Set(failed);
      saveSeen([...seenList, ...fresh.filter((f) => !failedNames.has(f.name)).map((f) => f.key)]);
    },
  };
}
