// The two files the app publishes for the assistant: the share file (shared notes with their Markdown and the
// domains) and the index file (folder paths, note titles, how to write into the inbox). Both are built here as
// plain objects without their time stamp; the publisher adds it when it writes.
import { shareMembers, type ShareMemberName } from '../store/records/domainMembers';
import type { Domain, Folder, Note } from '../store/types';
import { folderPaths } from './folderPath';

export interface ShareNote {
  baslik: string;
  klasor: string | null;
  guncellendi: string;
  icerik: string;
}

export type ShareDomain = Partial<Record<ShareMemberName, unknown>>;

export interface ShareFile {
  notlar: ShareNote[];
  domainler: ShareDomain[];
}

export interface IndexFile {
  klasorler: string[];
  notlar: { baslik: string; klasor: string | null }[];
  gelen_kutusu: { klasor: string; bicim: string };
}


export const inboxFormat =
  "Her .md dosyası bir not olur. İsteğe bağlı ilk satırlar: 'klasor: <ad>' (yoksa 'Claude'), 'yeni-klasor: evet' " +
  "(klasör yoksa oluşturulur; 'Üst / Alt' yolu da olur), 'ekle: <not başlığı>' (o not varsa sonuna eklenir). " +
  "Sonra isteğe bağlı '# Başlık', sonra Markdown gövde. Önce .tmp olarak yaz, bitince .md'ye çevir.";

export function isSharedNote(note: Note): boolean {
  return !note.deleted && !note.archived && !note.locked && typeof note.title === 'string' && note.title.trim() !== '';
}

// A time the record cannot turn into a date (not a number, or out of the calendar's range) counts as the epoch,
// so one damaged record never stops the whole file.
export function sortTime(updated: unknown): number {
  return typeof updated === 'number' && Math.abs(updated) <= 8.64e15 ? updated : 0;
}

export function isoTime(updated: unknown): string {
  return new Date(sortTime(updated)).toISOString();
}

// Newest first; equal times keep their store order (the sort is stable).
export function sharedNotesNewestFirst(notes: readonly Note[]): Note[] {
  return notes.filter(isSharedNote).sort((a, b) => sortTime(b.updated) - sortTime(a.updated));
}

export function shareDomain(domain: Domain): ShareDomain {
  const entry: ShareDomain = {};
  const record = domain as unknown as Record<string, unknown>;
  for (const [member, field] of shareMembers) {
    if (record[field] !== undefined) entry[member] = record[field];
  }
  return entry;
}

export function buildShare(
  notes: readonly Note[],
  folders: readonly Folder[],
  domains: readonly Domain[],
  toMarkdown: (html: string) => string,
): ShareFile {
  const pathOf = folderPaths(folders);
  return {
    notlar: sharedNotesNewestFirst(notes).map((n) => ({
      baslik: n.title.trim(),
      klasor: pathOf(n.folderId),
      guncellendi: isoTime(n.updated),
      icerik: toMarkdown(typeof n.body === 'string' ? n.body : ''),
    })),
    domainler: domains.map(shareDomain),
  };
}

const turkishOrder = new Intl.Collator('tr');

// A chain of folders made from one very deep inbox path would list texts whose sum grows with the square of its
// depth; paths longer than this are left out (a folder at any depth is still found by the inbox by its path).
export const longestIndexedPath = 1000;

export function indexFolderPaths(folders: readonly Folder[]): string[] {
  const pathOf = folderPaths(folders);
  return folders
    .map((f) => pathOf(f.id) ?? '')
    .filter((p) => p !== '' && p.length <= longestIndexedPath)
    .sort(turkishOrder.compare);
}

// `inboxFolder` names the inbox as the assistant finds it on this machine.
export function buildIndex(notes: readonly Note[], folders: readonly Folder[], inboxFolder: string): IndexFile {
  const pathOf = folderPaths(folders);
  return {
    klasorler: indexFolderPaths(folders),
    notlar: notes.filter(isSharedNote).map((n) => ({ baslik: n.title.trim(), klasor: pathOf(n.folderId) })),
    gelen_kutusu: { klasor: inboxFolder, bicim: inboxFormat },
  };
}

// The file text: the time stamp first, two-space indentation, no line feed at the end.
export function fileText(stamp: string, content: ShareFile | IndexFile): string {
  return JSON.stringify({ guncelleme: stamp, ...content }, null, 2);
}
