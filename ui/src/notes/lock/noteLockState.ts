// The lock state of the notes screen's active note as pure steps: the lock screen's field, the lock dialog, and the
// plain text and password of an open unlocked note. Each step names its note, and a step for a note that is no longer
// active (a password check that ends after the user moved on, say) changes nothing.
import type { PendingSeal } from './noteSealer';

export interface LockDialogState {
  first: string;
  second: string;
  // A Turkish text; empty for none.
  error: string;
  busy: boolean;
}

export interface NoteLockState {
  noteId: string | null;
  unlocked: boolean;
  plain: string;
  password: string;
  // The lock screen's password field, and whether the last password tried was wrong.
  field: string;
  wrong: boolean;
  checking: boolean;
  dialog: LockDialogState | null;
}

export type NoteLockStep =
  // The note drawn now, whether it is locked, and the edits of it whose encryption failed.
  | { type: 'show'; noteId: string | null; locked: boolean; failedSeal: PendingSeal | null }
  | { type: 'typePassword'; noteId: string; text: string }
  | { type: 'checkStarted'; noteId: string }
  | { type: 'wrongPassword'; noteId: string }
  | { type: 'unlocked'; noteId: string; plain: string; password: string }
  | { type: 'openDialog'; noteId: string }
  | { type: 'editDialog'; noteId: string; first?: string; second?: string }
  | { type: 'closeDialog'; noteId: string }
  | { type: 'dialogRefused'; noteId: string; error: string }
  | { type: 'sealing'; noteId: string }
  | { type: 'locked'; noteId: string; plain: string; password: string }
  | { type: 'edited'; noteId: string; plain: string }
  | { type: 'lockRemoved'; noteId: string }
  // The note was replaced from outside (a restore): its text held here is no longer the note's.
  | { type: 'replaced'; noteId: string };

// Where the editor's next change goes: the plain text held here, the store, or nowhere (the lock screen shows).
export type BodyTarget = 'plain' | 'store' | 'none';

export function emptyLockState(noteId: string | null): NoteLockState {
  return { noteId, unlocked: false, plain: '', password: '', field: '', wrong: false, checking: false, dialog: null };
}

// Why the dialog's two fields cannot lock the note, or null when they can. The password is taken as typed.
export function passwordRefusal(first: string, second: string): string | null {
  if (!first.trim()) return 'Parola boş olamaz.';
  if (first !== second) return 'Parolalar eşleşmiyor.';
  return null;
}

export function lockView(state: NoteLockState, locked: boolean) {
  const shownLocked = locked && !state.unlocked;
  const openUnlocked = locked && state.unlocked && state.password !== '';
  const bodyTarget: BodyTarget = openUnlocked ? 'plain' : locked ? 'none' : 'store';
  return { shownLocked, openUnlocked, bodyTarget };
}

function withDialog(state: NoteLockState, patch: Partial<LockDialogState>): NoteLockState {
  return state.dialog ? { ...state, dialog: { ...state.dialog, ...patch } } : state;
}

// Returns the same object when nothing changes, so drawing the same note twice asks for no new drawing.
export function noteLockReducer(state: NoteLockState, step: NoteLockStep): NoteLockState {
  if (step.type === 'show') {
    // Leaving a note drops everything of it before anything of the next note is drawn.
    let next = state.noteId === step.noteId ? state : emptyLockState(step.noteId);
    // Edits whose encryption failed are never hidden behind the lock screen: the note stays open on them.
    if (step.locked && step.failedSeal && !next.unlocked) {
      next = { ...next, unlocked: true, plain: step.failedSeal.plain, password: step.failedSeal.password };
    }
    return next;
  }
  if (step.noteId !== state.noteId) return state;
  switch (step.type) {
    case 'typePassword':
      return { ...state, field: step.text, wrong: false };
    case 'checkStarted':
      return { ...state, checking: true };
    case 'wrongPassword':
      return { ...state, checking: false, wrong: true };
    case 'unlocked':
      return {
        ...state,
        checking: false,
        unlocked: true,
        plain: step.plain,
        password: step.password,
        field: '',
        wrong: false,
      };
    case 'openDialog':
      return { ...state, dialog: { first: '', second: '', error: '', busy: false } };
    case 'editDialog': {
      const fields: Partial<LockDialogState> = { error: '' };
      if (step.first !== undefined) fields.first = step.first;
      if (step.second !== undefined) fields.second = step.second;
      return withDialog(state, fields);
    }
    case 'closeDialog':
      return { ...state, dialog: null };
    case 'dialogRefused':
      return withDialog(state, { busy: false, error: step.error });
    case 'sealing':
      return withDialog(state, { busy: true });
    case 'locked':
      return { ...state, unlocked: true, plain: step.plain, password: step.password, dialog: null };
    case 'edited':
      return { ...state, plain: step.plain };
    case 'lockRemoved':
      return { ...state, unlocked: false, plain: '', password: '' };
    case 'replaced':
      return emptyLockState(state.noteId);
  }
}
