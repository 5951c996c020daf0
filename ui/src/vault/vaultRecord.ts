import { hostOf } from '../frame/hostOf';

// Restored files may hold members of any type: they are read as text so the screen never fails on them.
export function textOf(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean' || typeof value === 'bigint') return String(value);
  return '';
}

// What the screen reads of an entry. `stored` is the password member as it is held (protected, or older clear text).
export interface VaultView {
  id: string;
  title: string;
  username: string;
  url: string;
  note: string;
  stored: unknown;
}

export function viewOf(entry: object): VaultView {
  const e = entry as Record<string, unknown>;
  return {
    id: textOf(e.id),
    title: textOf(e.title),
    username: textOf(e.username),
    url: textOf(e.url),
    note: textOf(e.note),
    stored: e.password,
  };
}

// Title, else the address's host, else the caller's fallback ("Kayıt" in the current language).
export function rowLabel(view: VaultView, fallback: string): string {
  if (view.title) return view.title;
  if (view.url) return hostOf(view.url) || fallback;
  return fallback;
}

// The search is not trimmed: a trailing space must match a space. Sorting is stable, by the title member itself.
export function listVault(views: readonly VaultView[], search: string): VaultView[] {
  const q = search.toLowerCase();
  const hits = q
    ? views.filter((v) => [v.title, v.username, v.url].some((field) => field.toLowerCase().includes(q)))
    : [...views];
  return hits.sort((a, b) => a.title.localeCompare(b.title));
}
