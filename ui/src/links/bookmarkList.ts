// The links screen's rules: the address form a bookmark is saved with, its display title, the search and the
// order by group and title.
import type { Bookmark } from '../store/types';
import { hostOf } from '../frame/hostOf';

export const defaultGroup = 'Genel';

export interface BookmarkForm {
  title: string;
  url: string;
  group: string;
  note: string;
}

export const bookmarkDefaults: BookmarkForm = { title: '', url: '', group: defaultGroup, note: '' };

const webScheme = /^https?:\/\//i;

// A restored file may lack any member: every text counts as empty then.
export function formOf(bookmark: Partial<Bookmark>): BookmarkForm {
  const text = (value: unknown) => (typeof value === 'string' ? value : '');
  return { title: text(bookmark.title), url: text(bookmark.url), group: text(bookmark.group), note: text(bookmark.note) };
}

export function displayTitle(bookmark: Partial<Bookmark>): string {
  const { title, url } = formOf(bookmark);
  return title || hostOf(url);
}

// The address as saved: trimmed, and "https://" in front of one typed without a scheme.
export function normalizeUrl(typed: string): string {
  const url = typed.trim();
  return url === '' || webScheme.test(url) ? url : `https://${url}`;
}

// What "Kaydet" stores, or null while there is no address.
export function bookmarkRecord(form: BookmarkForm): BookmarkForm | null {
  const url = normalizeUrl(form.url);
  if (url === '') return null;
  return { title: form.title, url, group: form.group.trim() || defaultGroup, note: form.note };
}

// The system's locale, not the interface language: the order a user of this machine expects.
const collator = new Intl.Collator();

// Matches on title, address (scheme included) and group, not the note; ordered by group (an empty one first),
// then display title. The sort is stable, so equal bookmarks keep the store's order.
export function listBookmarks(bookmarks: readonly Bookmark[], typed: string): Bookmark[] {
  const q = typed.toLowerCase();
  const shown = bookmarks.filter((bookmark) => {
    if (q === '') return true;
    const { title, url, group } = formOf(bookmark);
    return [title, url, group].some((text) => text.toLowerCase().includes(q));
  });
  return shown.sort(
    (a, b) => collator.compare(formOf(a).group, formOf(b).group) || collator.compare(displayTitle(a), displayTitle(b)),
  );
}
