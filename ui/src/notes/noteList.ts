// What the note list shows: the notes of the view, the search, the order, the groups and the counters.
import { archiveView, trashView, type Folder, type Note } from '../store/types';
import { noteLowerText } from '../store/records/noteText';
import { changedPlaces } from './noteChanges';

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
// of one scan per note; going back to an earlier text finds its list again. A new `notes` array that replaced a few
// notes in their places moves only those notes in the sorted lists and the lists found; any other new array, or a
// new view, starts afresh.
const titleEnd = '\u0000';
const noteEnd = '\u0001';

interface Haystack {
  text: string;
  // Where each note of the view starts in `text`, in the view's order.
  starts: number[];
}

export interface ListedGroups {
  pinned: Note[];
  main: Note[];
}

export class ListedNotes {
  private notes: Note[] | null = null;
  private view: string | null = null;
  // The view's notes newest first, and the same split into the pinned ones and the rest (all of them in `main` in
  // the Archive and Trash views, which list one group).
  private sorted: Note[] = [];
  private pinned: Note[] = [];
  private main: Note[] = [];
  // Each listed note's place in `notes`, which orders notes of the same time.
  private places = new WeakMap<Note, number>();
  private haystack: Haystack | null = null;
  private byQuery = new Map<string, Note[]>();

  get(notes: Note[], view: string | null, query: string): Note[] {
    this.follow(notes, view);
    if (query === '') return this.sorted;
    const hit = this.byQuery.get(query);
    if (hit) {
      // Kept last, as the text searched now.
      this.byQuery.delete(query);
      this.byQuery.set(query, hit);
      return hit;
    }
    // A text holding the separators could match across two notes: search note by note then.
    const listed =
      query.includes(titleEnd) || query.includes(noteEnd)
        ? this.sorted.filter((n) => matchesSearch(n, query))
        : this.scan(query.toLowerCase());
    if (this.byQuery.size >= 32) this.byQuery.delete(this.byQuery.keys().next().value as string);
    this.byQuery.set(query, listed);
    return listed;
  }

  groups(notes: Note[], view: string | null, query: string): ListedGroups {
    const listed = this.get(notes, view, query);
    if (query === '') return { pinned: this.pinned, main: this.main };
    if (oneGroup(view)) return { pinned: [], main: listed };
    return { pinned: listed.filter((n) => n.pinned), main: listed.filter((n) => !n.pinned) };
  }

  private follow(notes: Note[], view: string | null): void {
    if (notes === this.notes && view === this.view) return;
    const places = this.notes && view === this.view ? changedPlaces(this.notes, notes) : null;
    if (places) {
      const was = this.notes!;
      for (const place of places) this.move(was[place], notes[place], place, view);
      // The list found for the text searched last follows the same notes, so typing into a note while the list is
      // searched does not search every note again; earlier texts are searched afresh if they come back.
      const last = [...this.byQuery].at(-1);
      this.byQuery.clear();
      if (last) {
        const [query, listed] = last;
        let next = listed;
        for (const place of places) {
          const fresh = notes[place];
          next = resorted(next, was[place], inView(fresh, view) && matchesSearch(fresh, query) ? fresh : null, this.places);
        }
        this.byQuery.set(query, next);
      }
    } else {
      this.sorted = sortedView(notes, view);
      this.places = new WeakMap();
      for (let i = 0; i < notes.length; i++) this.places.set(notes[i], i);
      this.pinned = oneGroup(view) ? [] : this.sorted.filter((n) => n.pinned);
      this.main = oneGroup(view) ? this.sorted : this.sorted.filter((n) => !n.pinned);
      this.byQuery.clear();
    }
    this.notes = notes;
    this.view = view;
    this.haystack = null;
  }

  // One note replaced in its place: out of the lists it was in, into the ones it belongs in now.
  private move(old: Note, fresh: Note, place: number, view: string | null): void {
    this.places.set(fresh, place);
    const was = inView(old, view);
    const is = inView(fresh, view);
    this.sorted = resorted(this.sorted, was ? old : null, is ? fresh : null, this.places);
    if (oneGroup(view)) {
      this.main = this.sorted;
      return;
    }
    this.pinned = resorted(this.pinned, was && old.pinned ? old : null, is && fresh.pinned ? fresh : null, this.places);
    this.main = resorted(this.main, was && !old.pinned ? old : null, is && !fresh.pinned ? fresh : null, this.places);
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

function oneGroup(view: string | null): boolean {
  return view === archiveView || view === trashView;
}

function sortedView(notes: Note[], view: string | null): Note[] {
  const listed = notes.filter((n) => inView(n, view));
  // Array.prototype.sort is stable, so equal times keep the store order.
  return listed.sort((a, b) => timeOf(b) - timeOf(a));
}

// Whether `a` lists before `b`: newer first, and for equal times the earlier place in the store.
function before(a: Note, b: Note, places: WeakMap<Note, number>): boolean {
  const ta = timeOf(a);
  const tb = timeOf(b);
  return ta !== tb ? ta > tb : (places.get(a) ?? 0) < (places.get(b) ?? 0);
}

// Where `note` goes in `list` (sorted the same way): the first entry it lists before.
function slotOf(list: readonly Note[], note: Note, places: WeakMap<Note, number>): number {
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (before(list[mid], note, places)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// `list` without `old` (if it holds it) and with `fresh` in its order; the same array when that changes nothing.
function resorted(list: Note[], old: Note | null, fresh: Note | null, places: WeakMap<Note, number>): Note[] {
  let found = -1;
  if (old) {
    const at = slotOf(list, old, places);
    found = list[at] === old ? at : list.indexOf(old);
  }
  if (found < 0 && !fresh) return list;
  const next = list.slice();
  if (found >= 0) next.splice(found, 1);
  if (fresh) next.splice(slotOf(next, fresh, places), 0, fresh);
  return next;
}

export function buildNoteList(
  notes: Note[],
  folders: Folder[],
  view: string | null,
  query: string,
  memory: ListedNotes = new ListedNotes(),
): NoteGroups {
  const { pinned, main } = memory.groups(notes, view, query);
  const folder = view === null || oneGroup(view) ? undefined : folders.find((f) => f.id === view);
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

export function countNotes(notes: readonly Note[]): Counters {
  const counters: Counters = { all: 0, archive: 0, trash: 0, byFolder: new Map() };
  for (const n of notes) count(counters, n, 1);
  return counters;
}

function count(counters: Counters, n: Note, by: 1 | -1): void {
  if (n.deleted) counters.trash += by;
  else if (n.archived) counters.archive += by;
  else {
    counters.all += by;
    if (n.folderId !== null) counters.byFolder.set(n.folderId, (counters.byFolder.get(n.folderId) ?? 0) + by);
  }
}

// Where a note counts: the same for a change of its text, which then keeps the counters as they were.
const countedAs = (n: Note) => (n.deleted ? 't' : n.archived ? 'a' : `f:${String(n.folderId)}`);

// The counters of the notes the window shows now, shared by every part of it that counts them: a few notes
// replaced in their places are counted again alone, and the same counters come back when where they count did not
// change.
let lastCounted: { notes: readonly Note[]; counters: Counters } | null = null;

export function countersOf(notes: readonly Note[]): Counters {
  if (lastCounted?.notes === notes) return lastCounted.counters;
  const places = lastCounted ? changedPlaces(lastCounted.notes, notes) : null;
  let counters: Counters;
  if (!lastCounted || !places) counters = countNotes(notes);
  else {
    const was = lastCounted.notes;
    const moved = places.filter((i) => countedAs(was[i]) !== countedAs(notes[i]));
    counters = lastCounted.counters;
    if (moved.length > 0) {
      counters = { ...counters, byFolder: new Map(counters.byFolder) };
      for (const i of moved) {
        count(counters, was[i], -1);
        count(counters, notes[i], 1);
      }
      for (const [folder, n] of counters.byFolder) if (n === 0) counters.byFolder.delete(folder);
    }
  }
  lastCounted = { notes, counters };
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
