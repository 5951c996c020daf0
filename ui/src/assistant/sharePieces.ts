// Builds the share and index files as pieces, keeping each note's Markdown cached by id and `updated` (and the
// body it came from), so a publish after one edit converts one note and a publish without changes converts none.
import type { Domain, Folder, Note } from '../store/types';
import { folderPaths } from './folderPath';
import { elementPiece, valuePiece, type Member } from './jsonPieces';
import { indexFolderPaths, inboxFormat, isSharedNote, isoTime, shareDomain, sharedNotesNewestFirst } from './shareFile';

interface NoteEntry {
  updated: unknown;
  body: string;
  markdown: string;
  title: string;
  folder: string | null;
  element: string;
}

interface IndexEntry {
  title: string;
  folder: string | null;
  element: string;
}

export class SharePieces {
  private notes = new Map<string, NoteEntry>();
  private indexNotes = new Map<string, IndexEntry>();
  private domains = new WeakMap<Domain, string>();
  private lastShare: { notes: readonly Note[]; folders: readonly Folder[]; domains: readonly Domain[]; members: Member[] } | null =
    null;
  private lastIndex: { notes: readonly Note[]; folders: readonly Folder[]; inbox: string; members: Member[] } | null = null;

  constructor(private readonly toMarkdown: (html: string) => string) {}

  share(notes: readonly Note[], folders: readonly Folder[], domains: readonly Domain[]): Member[] {
    const last = this.lastShare;
    if (last && last.notes === notes && last.folders === folders && last.domains === domains) return last.members;
    const pathOf = folderPaths(folders);
    const kept = new Map<string, NoteEntry>();
    const elements: string[] = [];
    for (const note of sharedNotesNewestFirst(notes)) {
      const body = typeof note.body === 'string' ? note.body : '';
      const title = note.title.trim();
      const folder = pathOf(note.folderId);
      const cached = kept.get(note.id) ?? this.notes.get(note.id);
      let entry: NoteEntry;
      if (cached && cached.updated === note.updated && cached.body === body) {
        entry =
          cached.title === title && cached.folder === folder
            ? cached
            : { ...cached, title, folder, element: this.noteElement(title, folder, note.updated, cached.markdown) };
      } else {
        const markdown = this.toMarkdown(body);
        entry = { updated: note.updated, body, markdown, title, folder, element: this.noteElement(title, folder, note.updated, markdown) };
      }
      // Two records with one id (a damaged store) each get their own piece; the cache keeps the first.
      if (!kept.has(note.id)) kept.set(note.id, entry);
      elements.push(entry.element);
    }
    this.notes = kept;
    const members: Member[] = [
      { name: 'notlar', elements },
      { name: 'domainler', elements: domains.map((d) => this.domainElement(d)) },
    ];
    this.lastShare = { notes, folders, domains, members };
    return members;
  }

  index(notes: readonly Note[], folders: readonly Folder[], inbox: string): Member[] {
    const last = this.lastIndex;
    if (last && last.notes === notes && last.folders === folders && last.inbox === inbox) return last.members;
    const pathOf = folderPaths(folders);
    const kept = new Map<string, IndexEntry>();
    const elements: string[] = [];
    for (const note of notes) {
      if (!isSharedNote(note)) continue;
      const title = note.title.trim();
      const folder = pathOf(note.folderId);
      const cached = kept.get(note.id) ?? this.indexNotes.get(note.id);
      const entry =
        cached && cached.title === title && cached.folder === folder
          ? cached
          : { title, folder, element: elementPiece({ baslik: title, klasor: folder }) };
      if (!kept.has(note.id)) kept.set(note.id, entry);
      elements.push(entry.element);
    }
    this.indexNotes = kept;
    const members: Member[] = [
      { name: 'klasorler', elements: indexFolderPaths(folders).map(elementPiece) },
      { name: 'notlar', elements },
      { name: 'gelen_kutusu', value: valuePiece({ klasor: inbox, bicim: inboxFormat }) },
    ];
    this.lastIndex = { notes, folders, inbox, members };
    return members;
  }

  private noteElement(title: string, folder: string | null, updated: unknown, markdown: string): string {
    return elementPiece({ baslik: title, klasor: folder, guncellendi: isoTime(updated), icerik: markdown });
  }

  private domainElement(domain: Domain): string {
    let p = this.domains.get(domain);
    if (!p) {
      p = elementPiece(shareDomain(domain));
      this.domains.set(domain, p);
    }
    return p;
  }
}
