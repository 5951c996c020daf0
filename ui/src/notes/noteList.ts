// What the note list shows: the notes of the view, the search, the order, the groups and the counters.
import { archiveView, trashView, type Folder, type Note } from '../store/types';
import { noteLowerText } from '../store/noteText';

export const rootTarget = '__root__';

export function inView(note: Note, view: string | null): boolean {
  if (view === trashView) return note.deleted;
  if (view === archiveView) return note.archived && !note.deleted;
  if (note.deleted || note.archived) return false;
  return view === null || note.folderId === view;
}

// Lower-casing is the locale-independent mapping, so "I" finds "i" in every UI language.
export function matchesSearch(note: Note, query: string): boolean {
  if (query === '') return true;
  const q = query.toLowerCase();
  const title = typeof note.title === 'string' ? note.title : '';
  if (title.toLowerCase().includes(q)) return true;
  return !note.locked && noteLowerText(note).includes(q);
}

export interface NoteGroups {
  // Empty in the Archive and Trash views, which list everything in one group.
  pinned: Note[];
  main: Note[];
  label: string;
  // False for a folder's own name, which is shown as it stands.
  labelIsKey: boolean;
  empty: string;
}

// The sorted notes of one view for each search text typed lately, over one `notes` array. The view's lowered
// titles and texts are joined once into one haystack, so a key press is a few fast scans of one string instead
// of one scan per note; going back to an earlier text finds its list again. A new `notes` array or view starts
// afresh.
const titleEnd = '\u0000';
const noteEnd = '\u0001';

interface Haystack {
  text: string;
  // Where each note of the view starts in `text`, in the view's order.
  starts: number[];
}

export class ListedNotes {
  private notes: Note[] | null = null;
  private view: string | null = null;
  private sorted: Note[] = [];
  private haystack: Haystack | null = null;
  private byQuery = new Map<string, Note[]>();

  get(notes: Note[], view: string | null, query: string): Note[] {
    if (notes !== this.notes || view !== this.view) {
      this.notes = notes;
      this.view = view;
      this.sorted = sortedView(notes, view);
      this.haystack = null;
      this.byQuery.clear();
    }
    if (query === '') return this.sorted;
    const hit = this.byQuery.get(query);
    if (hit) return hit;
    // A text holding the separators could match across two notes: search note by note then.
    const listed =
      query.includes(titleEnd) || query.includes(noteEnd)
        ? this.sorted.filter((n) => matchesSearch(n, query))
        : this.scan(query.toLowerCase());
    if (this.byQuery.size >= 32) this.byQuery.delete(this.byQuery.keys().next().value as string);
    this.byQuery.set(query, listed);
    return listed;
  }

  private scan(lower: string): Note[] {
    const { text, starts } = (this.haystack ??= joinTexts(this.sorted));
    const found: Note[] = [];
    let at = text.indexOf(lower);
    while (at >= 0) {
      let lo = 0;
      let hi = starts.length - 1;
      while (lo < hi) {
        const mid = (lo + hi + 1) >> 1;
        if (starts[mid] <= at) lo = mid;
        else hi = mid - 1;
      }
      found.push(this.sorted[lo]);
      if (lo + 1 >= starts.length) break;
      at = text.indexOf(lower, starts[lo + 1]);
    }
    return found;
  }
}

function joinTexts(notes: Note[]): Haystack {
  const parts: string[] = [];
  const starts: number[] = [];
  let offset = 0;
  for (const n of notes) {
    const title = typeof n.title === 'string' ? n.title.toLowerCase() : '';
    // A locked note is found by its title only.
    const part = title + titleEnd + (n.locked ? '' : noteLowerText(n)) + noteEnd;
    starts.push(offset);
    offset += part.length;
    parts.push(part);
  }
  return { text: parts.join(''), starts };
}

// A stored note may lack its time (absent or null): it sorts as the oldest.
function timeOf(note: Note): number {
  return typeof note.updated === 'number' && Number.isFinite(note.updated) ? note.updated : 0;
}

function sortedView(notes: Note[], view: string | null): Note[] {
  const listed = notes.filter((n) => inView(n, view));
  // Array.prototype.sort is stable, so equal times keep the store order.
  return listed.sort((a, b) => timeOf(b) - timeOf(a));
}

export function buildNoteList(
  notes: Note[],
  folders: Folder[],
  view: string | null,
  query: string,
  memory: ListedNotes = new ListedNotes(),
): NoteGroups {
  const listed = memory.get(notes, view, query);
  const single = view === archiveView || view === trashView;
  const pinned = single ? [] : listed.filter((n) => n.pinned);
  const main = single ? listed : listed.filter((n) => !n.pinned);
  const folder = view === null || single ? undefined : folders.find((f) => f.id === view);
  const label = folder ? (folder.name ?? '') : viewLabel(view);
  return { pinned, main, label, labelIsKey: !folder, empty: emptyText(view) };
}

function viewLabel(view: string | null): string {
  if (view === null) return 'Tüm notlar';
  if (view === archiveView) return 'Arşiv';
  if (view === trashView) return 'Silinenler';
  return 'Notlar';
}

function emptyText(view: string | null): string {
  if (view === archiveView) return 'Arşiv boş.';
  if (view === trashView) return 'Çöp kutusu boş.';
  return 'Bu klasörde not yok.';
}

export interface Counters {
  all: number;
  archive: number;
  trash: number;
  byFolder: Map<string, number>;
}

export function countNotes(notes: Note[]): Counters {
  const counters: Counters = { all: 0, archive: 0, trash: 0, byFolder: new Map() };
  for (const n of notes) {
    if (n.deleted) counters.trash++;
    else if (n.archived) counters.archive++;
    else {
      counters.all++;
      if (n.folderId !== null) counters.byFolder.set(n.folderId, (counters.byFolder.get(n.folderId) ?? 0) + 1);
    }
  }
  return counters;
}

export interface Selection {
  ids: ReadonlySet<string>;
  anchor: string | null;
}

export type ClickOutcome = Selection & { open: boolean };

// A click on a row: Cmd/Ctrl toggles, Shift selects a range of the display order, a plain click opens.
export function clickRow(
  selection: Selection,
  id: string,
  order: readonly string[],
  keys: { toggle: boolean; range: boolean },
): ClickOutcome {
  if (keys.toggle) {
    const ids = new Set(selection.ids);
    if (ids.has(id)) ids.delete(id);
    else ids.add(id);
    return { ids, anchor: id, open: false };
  }
  if (keys.range && selection.anchor !== null) {
    const from = order.indexOf(selection.anchor);
    const to = order.indexOf(id);
    if (from >= 0 && to >= 0) {
      const [lo, hi] = from <= to ? [from, to] : [to, from];
      return { ids: new Set(order.slice(lo, hi + 1)), anchor: selection.anchor, open: false };
    }
  }
  return { ids: new Set(), anchor: id, open: true };
}
