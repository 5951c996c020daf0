// The note lock of the notes screen's active note, wired to React and the sealer: the steps of its state are the pure
// reducer in noteLockState.ts; this hook routes the editor's changes, runs the password checks and encryptions, and
// hands the lock screen and the dialog their props. The state belongs to one active note.
import { useCallback, useEffect, useLayoutEffect, useReducer, useRef, useSyncExternalStore } from 'react';
import type { Note } from '../../store/types';
import { textOf } from '../editor/noteFields';
import { decryptText } from './noteCipher';
import {
  emptyLockState,
  lockView,
  noteLockReducer,
  passwordRefusal,
  type BodyTarget,
  type NoteLockStep,
} from './noteLockState';
import { noteSealer, type NoteSealer } from './noteSealer';
import { sealOnExit } from './sealOnExit';
import type { NoteLockDialogProps } from './NoteLockDialog';
import type { NoteLockScreenProps } from './NoteLockScreen';

export interface NoteLockOptions {
  // The active note (its latest store value), or null.
  note: Note | null;
  updateNote: (id: string, patch: Partial<Note>) => void;
  // Writes the store's pending changes now: after locking (so no stored text keeps the clear body) and after a
  // seal made because the note or the page is being left.
  flushSaves?: () => Promise<void> | void;
  sealer?: NoteSealer;
}

export interface NoteLock {
  // The lock screen stands in the editor's place.
  shownLocked: boolean;
  // A locked note opened with its password: the editor edits the plain text held here.
  openUnlocked: boolean;
  // The editor's initial body and its change handler (stable; it always follows the current lock state).
  editorBody: string;
  onBody: (html: string) => void;
  // The toolbar's lock button: the lock dialog for an unlocked note, removing the lock of an open unlocked one.
  onLock: () => void;
  // The last encryption of the open note failed; its edits are held until a write succeeds.
  sealFailed: boolean;
  screen: NoteLockScreenProps;
  dialog: NoteLockDialogProps | null;
}

const noFlush = () => {};

export function useNoteLock({ note, updateNote, flushSaves = noFlush, sealer = noteSealer }: NoteLockOptions): NoteLock {
  const id = note?.id ?? null;
  const locked = note?.locked === true;
  const [stored, dispatch] = useReducer(noteLockReducer, id, emptyLockState);
  const failedSeal = useSyncExternalStore(sealer.subscribe, () => sealer.failedFor(id));

  // Another note, or edits that failed to seal, change the state before anything of this drawing shows.
  const show = { type: 'show', noteId: id, locked, failedSeal } as const;
  const state = noteLockReducer(stored, show);
  if (state !== stored) dispatch(show);

  const { shownLocked, openUnlocked, bodyTarget: target } = lockView(state, locked);

  // Where the editor's next change goes. Actions set it at once, so a change arriving before the next drawing
  // already follows the new state and a locked note's clear text never reaches the store.
  const bodyTarget = useRef<{ id: string | null; to: BodyTarget }>({ id, to: 'none' });
  const latestNote = useRef(note);
  useLayoutEffect(() => {
    latestNote.current = note;
    bodyTarget.current = { id, to: target };
  });

  // The encrypted body that the text held here stands for, by note: the one unlocked, and each one written since.
  const ownEnc = useRef(new Map<string, unknown>());
  useEffect(() => {
    sealer.attach((noteId, enc) => {
      ownEnc.current.set(noteId, enc);
      updateNote(noteId, { enc, body: '' });
    });
  }, [sealer, updateNote]);

  // A note replaced from outside while open unlocked (a restore) is the restored one: nothing pending of the old
  // text may be written over it, and a locked one asks for its password again.
  const enc = note?.enc;
  const heldUnlocked = state.unlocked && state.password !== '';
  useEffect(() => {
    if (id === null || !heldUnlocked) return;
    // Held open by this drawing's start (edits whose encryption failed): the stored body is the one they follow.
    if (!ownEnc.current.has(id)) ownEnc.current.set(id, enc);
    if (locked && enc === ownEnc.current.get(id)) return;
    sealer.drop(id);
    bodyTarget.current = { id, to: locked ? 'none' : 'store' };
    dispatch({ type: 'replaced', noteId: id });
  }, [sealer, id, locked, enc, heldUnlocked]);

  // Every change of the plain text or password, and the opening itself, is encrypted again after the delay.
  useEffect(() => {
    if (openUnlocked && id !== null) sealer.change({ id, password: state.password, plain: state.plain });
  }, [sealer, openUnlocked, id, state.password, state.plain]);

  useEffect(() => sealOnExit(sealer, flushSaves), [sealer, flushSaves]);

  // Leaving the note (another note, none, or the screen going away, as when the app locks) writes what is pending
  // at once, and then the store's text with it.
  useEffect(() => {
    if (id === null) return;
    return () => {
      if (!sealer.isPending(id)) return;
      void sealer.leave(id).then(() => flushSaves());
    };
  }, [sealer, id, flushSaves]);

  const onBody = useCallback(
    (html: string) => {
      const { id: noteId, to } = bodyTarget.current;
      if (noteId === null) return;
      if (to === 'plain') dispatch({ type: 'edited', noteId, plain: html });
      else if (to === 'store') updateNote(noteId, { body: html });
    },
    [updateNote],
  );

  const unlock = async () => {
    if (!note?.enc || state.checking) return;
    const noteId = note.id;
    const typed = state.field;
    dispatch({ type: 'checkStarted', noteId });
    const plain = await decryptText(note.enc, typed);
    if (plain === null) {
      dispatch({ type: 'wrongPassword', noteId });
      return;
    }
    if (bodyTarget.current.id === noteId) bodyTarget.current = { id: noteId, to: 'plain' };
    ownEnc.current.set(noteId, note.enc);
    dispatch({ type: 'unlocked', noteId, plain, password: typed });
  };

  const lock = async () => {
    const dialog = state.dialog;
    if (!note || !dialog || dialog.busy) return;
    const noteId = note.id;
    const refusal = passwordRefusal(dialog.first, dialog.second);
    if (refusal) return dispatch({ type: 'dialogRefused', noteId, error: refusal });
    const password = dialog.first;
    dispatch({ type: 'sealing', noteId });
    const written = await sealer.lock({ id: noteId, password, plain: textOf(note.body) }, (enc) => {
      // The dialog covers the editor, but a change that still came in while encrypting stays in the plain text
      // and goes into the next encryption.
      const current = latestNote.current;
      const plain = textOf(current?.id === noteId ? current.body : note.body);
      if (bodyTarget.current.id === noteId) bodyTarget.current = { id: noteId, to: 'plain' };
      ownEnc.current.set(noteId, enc);
      updateNote(noteId, { locked: true, enc, body: '' });
      void flushSaves();
      dispatch({ type: 'locked', noteId, plain, password });
    });
    if (!written) dispatch({ type: 'dialogRefused', noteId, error: 'Not şifrelenemedi.' });
  };

  const removeLock = (noteId: string) => {
    sealer.drop(noteId);
    if (bodyTarget.current.id === noteId) bodyTarget.current = { id: noteId, to: 'store' };
    updateNote(noteId, { locked: false, enc: null, body: state.plain });
    dispatch({ type: 'lockRemoved', noteId });
  };

  const onLock = () => {
    if (!note) return;
    if (!note.locked) dispatch({ type: 'openDialog', noteId: note.id });
    else if (openUnlocked) removeLock(note.id);
  };

  // The fields of the lock screen and the dialog belong to the active note.
  const forActive = (step: (noteId: string) => NoteLockStep) => {
    if (id !== null) dispatch(step(id));
  };

  return {
    shownLocked,
    openUnlocked,
    editorBody: openUnlocked ? state.plain : (note?.body ?? ''),
    onBody,
    onLock,
    sealFailed: openUnlocked && failedSeal !== null,
    screen: {
      title: note?.title ?? '',
      password: state.field,
      wrong: state.wrong,
      onPasswordChange: (text) => forActive((noteId) => ({ type: 'typePassword', noteId, text })),
      onSubmit: () => void unlock(),
    },
    dialog:
      note && state.dialog
        ? {
            first: state.dialog.first,
            second: state.dialog.second,
            error: state.dialog.error,
            busy: state.dialog.busy,
            onFirstChange: (text) => forActive((noteId) => ({ type: 'editDialog', noteId, first: text })),
            onSecondChange: (text) => forActive((noteId) => ({ type: 'editDialog', noteId, second: text })),
            onCancel: () => forActive((noteId) => ({ type: 'closeDialog', noteId })),
            onSubmit: () => void lock(),
          }
        : null,
  };
}
