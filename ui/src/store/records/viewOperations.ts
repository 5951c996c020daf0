// The view: screen, tabs, active note and folder.
import { setIf, withoutWhere } from './recordChanges';
import type { Note, StoreState } from '../types';

// The note shown first after the notes were replaced: the first neither trashed nor archived.
export function startView(notes: Note[]): Pick<StoreState, 'activeNoteId' | 'tabs'> {
  const first = notes.find((n) => !n.deleted && !n.archived);
  return { activeNoteId: first ? first.id : null, tabs: first ? [first.id] : [] };
}

// Takes notes out of the tabs; an active one among them becomes no note rather than a neighbouring tab.
export function closeNotes(state: StoreState, ids: ReadonlySet<string>): StoreState {
  const tabs = withoutWhere(state.tabs, (t) => ids.has(t));
  const activeNoteId = state.activeNoteId !== null && ids.has(state.activeNoteId) ? null : state.activeNoteId;
  return setIf(state, { tabs, activeNoteId });
}

export function withNotes(state: StoreState, notes: Note[]): StoreState {
  return notes === state.notes ? state : { ...state, notes };
}

export function setScreen(state: StoreState, screen: string): StoreState {
  return setIf(state, { screen });
}

export function setActiveNoteId(state: StoreState, id: string | null): StoreState {
  return setIf(state, { activeNoteId: id });
}

export function setActiveFolderId(state: StoreState, id: string | null): StoreState {
  return setIf(state, { activeFolderId: id });
}

export function openNote(state: StoreState, id: string): StoreState {
  const tabs = state.tabs.includes(id) ? state.tabs : [...state.tabs, id];
  return setIf(state, { activeNoteId: id, tabs, screen: 'notes' });
}

export function closeTab(state: StoreState, id: string): StoreState {
  const i = state.tabs.indexOf(id);
  const remaining = withoutWhere(state.tabs, (t) => t === id);
  let activeNoteId = state.activeNoteId;
  if (activeNoteId === id) activeNoteId = (i >= 1 ? remaining[i - 1] : remaining[0]) ?? null;
  return setIf(state, { tabs: remaining, activeNoteId });
}

export function openNoteByTitle(state: StoreState, title: string): StoreState {
  const key = title.toLowerCase();
  const note = state.notes.find((n) => !n.deleted && typeof n.title === 'string' && n.title.toLowerCase() === key);
  if (note) return openNote(state, note.id);
  if (state.domains.some((d) => typeof d.name === 'string' && d.name.toLowerCase() === key)) {
    return setScreen(state, 'crm');
  }
  return state;
}
