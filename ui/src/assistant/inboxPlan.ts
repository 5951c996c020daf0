// Turns the inbox items of one scan into one merge plan: new notes (in the folder their headers name, or in
// "Claude"), text appended to notes, task items ticked. Folders the plan creates are found again by the later
// items of the same plan, so one scan never makes the same folder twice.
import { newNote } from '../store/records/model';
import type { Folder, MergePlan, Note } from '../store/types';
import { folderPathKeys, pathSeparator } from './folderPath';
import type { InboxItem } from './inboxItem';
import { markTaskItems } from './taskItems';
import { titleKey } from './titleKey';

export const defaultFolderName = 'Claude';
const maxFolderNameLength = 60;

interface FullPlan {
  folders: Folder[];
  notes: Note[];
  appends: Record<string, string>;
  transforms: Record<string, (body: string) => string>;
  failed: string[];
}

// A stored note may lack its body (absent or null): it reads as the empty text.
function bodyOf(note: Note): string {
  return typeof note.body === 'string' ? note.body : '';
}

function isCandidate(note: Note): boolean {
  return !note.deleted && !note.archived && !note.locked;
}

function isTopLevel(folder: Folder): boolean {
  return folder.parentId == null;
}

// The store's folders followed by the plan's new ones, with what the lookups ask of them kept by key, so a lookup
// costs no walk over every folder and a long path made part by part costs time in proportion to its length.
class FolderIndex {
  private readonly list: Folder[];
  private readonly names: string[];
  private readonly children = new Map<string, Folder>();
  private pathKeys: ((id: string) => string | null) | null = null;

  constructor(folders: readonly Folder[]) {
    this.list = [...folders];
    this.names = this.list.map((f) => titleKey(f.name));
    this.list.forEach((f, i) => this.noteChild(f, this.names[i]));
  }

  add(folder: Folder): void {
    this.list.push(folder);
    this.names.push(titleKey(folder.name));
    this.noteChild(folder, this.names[this.names.length - 1]);
    this.pathKeys = null;
  }

  // The first folder with this parent and a name of this key.
  child(parentId: string | null, key: string): Folder | undefined {
    return this.children.get(childKey(parentId, key));
  }

  // The first top-level folder with a name of this key, else the first at any level.
  firstNamed(key: string): Folder | undefined {
    let any: Folder | undefined;
    for (let i = 0; i < this.list.length; i++) {
      if (this.names[i] !== key) continue;
      if (isTopLevel(this.list[i])) return this.list[i];
      any ??= this.list[i];
    }
    return any;
  }

  firstWithPath(key: string): Folder | undefined {
    this.pathKeys ??= folderPathKeys(this.list);
    const pathKey = this.pathKeys;
    // A path's key is built from its parent's and not flattened until its length matches.
    return this.list.find((f) => {
      const k = pathKey(f.id);
      return k !== null && k.length === key.length && k === key;
    });
  }

  private noteChild(folder: Folder, key: string): void {
    const at = childKey(folder.parentId ?? null, key);
    if (!this.children.has(at)) this.children.set(at, folder);
  }
}

function childKey(parentId: string | null, key: string): string {
  return JSON.stringify([parentId, key]);
}

export function planInboxMerge(
  items: readonly InboxItem[],
  notes: readonly Note[],
  folders: readonly Folder[],
  makeId: (prefix: string) => string,
  now: number = Date.now(),
): MergePlan {
  const plan: FullPlan = { folders: [], notes: [], appends: {}, transforms: {}, failed: [] };
  const candidates = notes.filter(isCandidate);
  const folderIndex = new FolderIndex(folders);

  const addFolder = (name: string, parentId: string | null): Folder => {
    const folder: Folder = { id: makeId('f'), name, parentId };
    plan.folders.push(folder);
    folderIndex.add(folder);
    return folder;
  };

  const defaultFolder = (): string => {
    const found = folderIndex.firstNamed(titleKey(defaultFolderName));
    return (found ?? addFolder(defaultFolderName, null)).id;
  };

  const findFolder = (text: string): string | null => {
    const key = titleKey(text.replace(/\s*\/\s*/g, pathSeparator));
    return (folderIndex.firstWithPath(key) ?? folderIndex.firstNamed(key))?.id ?? null;
  };

  const createFolderPath = (text: string): string | null => {
    const parts = text
      .split('/')
      .map((p) => Array.from(p.replace(/\s+/g, ' ').trim()).slice(0, maxFolderNameLength).join(''))
      .filter((p) => p !== '');
    let parent: string | null = null;
    for (const part of parts) parent = (folderIndex.child(parent, titleKey(part)) ?? addFolder(part, parent)).id;
    return parent;
  };

  const folderOfNewNote = (item: InboxItem): string => {
    if (item.folder === null) return defaultFolder();
    const found = findFolder(item.folder);
    if (found) return found;
    return (item.createFolder ? createFolderPath(item.folder) : null) ?? defaultFolder();
  };

  // The plan's new notes first, then the store's candidates; the most recently updated one wins, the first on a tie.
  const target = (title: string): { note: Note; inPlan: number } | null => {
    const key = titleKey(title);
    let best: { note: Note; inPlan: number } | null = null;
    const consider = (note: Note, inPlan: number) => {
      if (titleKey(note.title) !== key) return;
      if (!best || note.updated > best.note.updated) best = { note, inPlan };
    };
    plan.notes.forEach((n, i) => consider(n, i));
    for (const n of candidates) consider(n, -1);
    return best;
  };

  const replacePlanNote = (index: number, body: string) => {
    plan.notes[index] = { ...plan.notes[index], body };
  };

  const planItem = (item: InboxItem): void => {
    if (item.mark !== null) {
      const found = target(item.mark);
      if (!found) {
        plan.failed.push(item.file);
        return;
      }
      const { note, inPlan } = found;
      // A note of this plan is checked with its earlier appends and ticks; a store note with its body as the
      // store holds it, so a task that an append of this scan brings is not there yet.
      const result = markTaskItems(bodyOf(note), item.markItems);
      if (result.missing.length > 0) {
        plan.failed.push(item.file);
        return;
      }
      if (inPlan >= 0) {
        replacePlanNote(inPlan, result.html);
        return;
      }
      const before = plan.transforms[note.id];
      const names = item.markItems;
      plan.transforms[note.id] = (body) => markTaskItems(before ? before(body) : body, names).html;
      return;
    }

    if (item.append !== null) {
      const found = target(item.append);
      if (found) {
        const { note, inPlan } = found;
        if (inPlan >= 0) {
          replacePlanNote(inPlan, bodyOf(note) + item.body);
          return;
        }
        // Appends run before the transforms; once a tick is planned, a later append joins the chain after it.
        const before = plan.transforms[note.id];
        if (before) plan.transforms[note.id] = (body) => before(body) + item.body;
        else plan.appends[note.id] = (plan.appends[note.id] ?? '') + item.body;
        return;
      }
    }

    const folderId = folderOfNewNote(item);
    const note: Note = {
      ...newNote(makeId('n'), folderId, now - plan.notes.length),
      title: item.title,
      body: item.body,
    };
    plan.notes.push(note);
  };

  for (const item of items) {
    const foldersBefore = plan.folders.length;
    try {
      planItem(item);
    } catch {
      // An item that breaks its planning fails alone, and the folders it had made go with it.
      plan.folders.length = foldersBefore;
      plan.failed.push(item.file);
    }
  }
  return plan;
}
