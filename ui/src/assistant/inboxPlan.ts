// Turns the inbox items of one scan into one merge plan: new notes (in the folder their headers name, or in
// "Claude"), text appended to notes, task items ticked. Folders the plan creates are found again by the later
// items of the same plan, so one scan never makes the same folder twice.
import { newNote } from '../store/model';
import type { Folder, MergePlan, Note } from '../store/types';
import { folderPaths, pathSeparator } from './folderPath';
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

export function planInboxMerge(
  items: readonly InboxItem[],
  notes: readonly Note[],
  folders: readonly Folder[],
  makeId: (prefix: string) => string,
  now: number = Date.now(),
): MergePlan {
  const plan: FullPlan = { folders: [], notes: [], appends: {}, transforms: {}, failed: [] };
  const candidates = notes.filter(isCandidate);
  // A store note's body as this plan leaves it so far: its appends and ticks applied in item order.
  const planned = new Map<string, string>();
  const allFolders = () => [...folders, ...plan.folders];

  const addFolder = (name: string, parentId: string | null): Folder => {
    const folder: Folder = { id: makeId('f'), name, parentId };
    plan.folders.push(folder);
    return folder;
  };

  const firstNamed = (key: string, list: readonly Folder[]) =>
    list.find((f) => isTopLevel(f) && titleKey(f.name) === key) ?? list.find((f) => titleKey(f.name) === key);

  const defaultFolder = (): string => {
    const found = firstNamed(titleKey(defaultFolderName), allFolders());
    return (found ?? addFolder(defaultFolderName, null)).id;
  };

  const findFolder = (text: string): string | null => {
    const list = allFolders();
    const key = titleKey(text.replace(/\s*\/\s*/g, pathSeparator));
    const pathOf = folderPaths(list);
    const byPath = list.find((f) => titleKey(pathOf(f.id) ?? '') === key);
    return (byPath ?? firstNamed(key, list))?.id ?? null;
  };

  const createFolderPath = (text: string): string | null => {
    const parts = text
      .split('/')
      .map((p) => Array.from(p.replace(/\s+/g, ' ').trim()).slice(0, maxFolderNameLength).join(''))
      .filter((p) => p !== '');
    let parent: string | null = null;
    for (const part of parts) {
      const key = titleKey(part);
      const existing = allFolders().find((f) => (f.parentId ?? null) === parent && titleKey(f.name) === key);
      parent = (existing ?? addFolder(part, parent)).id;
    }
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
      const current = inPlan >= 0 ? bodyOf(note) : (planned.get(note.id) ?? bodyOf(note));
      const result = markTaskItems(current, item.markItems);
      if (result.missing.length > 0) {
        plan.failed.push(item.file);
        return;
      }
      if (inPlan >= 0) {
        replacePlanNote(inPlan, result.html);
        return;
      }
      planned.set(note.id, result.html);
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
        planned.set(note.id, (planned.get(note.id) ?? bodyOf(note)) + item.body);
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
