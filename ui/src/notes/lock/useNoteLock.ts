// The lock state of the notes screen for its active note: whether the lock screen stands in the editor's place, the
// plain text of an open unlocked note and where the editor's changes go, the lock dialog, unlocking and removing a
// lock. The state belongs to one active note: it starts empty whenever another note becomes active.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore } from 'react';
import type { Note } from '../../store/types';
import { textOf } from '../editor/noteFields';
import { decryptText } from './noteCipher';
import { noteSealer, type NoteSealer } from './noteSealer';
import type { NoteLockDialogProps } from './NoteLockDialog';
import type { NoteLockScreenProps } from './NoteLockScreen';

export interface NoteLockOptions {
  // The active note (its latest store value), or null.
  note: Note | null;
  updateNote: (id: string, patch: Partial<Note>) => void;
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

interface LockDialogState {
  first: string;
  second: string;
  error: string;
  busy: boolean;
}

interface LockState {
  noteId: string | null;
  unlocked: boolean;
  plain: string;
  password: string;
  field: string;
  wrong: boolean;
  checking: boolean;
  dialog: LockDialogState | null;
}

type BodyTarget = 'plain' | 'store' | 'none';

function emptyLockState(noteId: string | null): LockState {
  return { noteId, unlocked: false, plain: '', password: '', field: '', wrong: false, checking: false, dialog: null };
}

export function useNoteLock({ note, updateNote, sealer = noteSealer }: NoteLockOptions): NoteLock {
  const id = note?.id ?? null;
  const [stored, setState] = useState(() => emptyLockState(id));
  const failedSeal = useSyncExternalStore(sealer.subscribe, () => sealer.failedFor(id));

  let state = stored;
  // Leaving a note resets the lock state before anything of the next note is drawn.
  if (state.noteId !== id) state = emptyLockState(id);
  // Edits whose encryption failed are never hidden behind the lock screen: the note stays open on them.
  if (note?.locked && failedSeal && !state.unlocked) {
    state = { ...state, unlocked: true, plain: failedSeal.plain, password: failedSeal.password };
  }
  if (state !== stored) setState(state);

  const locked = note?.locked === true;
  const shownLocked = locked && !state.unlocked;
  const openUnlocked = locked && state.unlocked && state.password !== '';

  // Where the editor's next change goes. Actions set it at once, so a change arriving before the next drawing
  // already follows the new state and a locked note's clear text never reaches the store.
  const bodyTarget = useRef<{ id: string | null; to: BodyTarget }>({ id, to: 'none' });
  const latestNote = useRef(note);
  useLayoutEffect(() => {
    latestNote.current = note;
    bodyTarget.current = { id, to: openUnlocked ? 'plain' : locked ? 'none' : 'store' };
  });

  const update = useCallback(
    (forId: string, change: (s: LockState) => LockState) => setState((s) => (s.noteId === forId ? change(s) : s)),
    [],
  );

  useEffect(() => {
    sealer.attach((noteId, enc) => updateNote(noteId, { enc, body: '' }));
  }, [sealer, updateNote]);

  // Every change of the plain text or password, and the opening itself, is encrypted again after the delay.
  useEffect(() => {
    if (openUnlocked && id !== null) sealer.change({ id, password: state.password, plain: state.plain });
  }, [sealer, openUnlocked, id, state.password, state.plain]);

  // Leaving the note (another note, none, or the screen going away) writes what is pending at once.
  useEffect(() => {
    if (id === null) return;
    return () => void sealer.flush(id);
  }, [sealer, id]);

  const onBody = useCallback(
    (html: string) => {
      const { id: target, to } = bodyTarget.current;
      if (target === null) return;
      if (to === 'plain') update(target, (s) => ({ ...s, plain: html }));
      else if (to === 'store') updateNote(target, { body: html });
    },
    [update, updateNote],
  );

  const unlock = async () => {
    if (!note?.enc || state.checking) return;
    const noteId = note.id;
    const typed = state.field;
    update(noteId, (s) => ({ ...s, checking: true }));
    const plain = await decryptText(note.enc, typed);
    if (plain === null) {
      update(noteId, (s) => ({ ...s, checking: false, wrong: true }));
      return;
    }
    if (bodyTarget.current.id === noteId) bodyTarget.current = { id: noteId, to: 'plain' };
    update(noteId, (s) => ({ ...s, checking: false, unlocked: true, plain, password: typed, field: '', wrong: false }));
  };

  const lock = async () => {
    const dialog = state.dialog;
    if (!note || !dialog || dialog.busy) return;
    const noteId = note.id;
    const setDialog = (patch: Partial<LockDialogState>) =>
      update(noteId, (s) => (s.dialog ? { ...s, dialog: { ...s.dialog, ...patch } } : s));
    if (!dialog.first.trim()) return setDialog({ error: 'Parola boş olamaz.' });
    if (dialog.first !== dialog.second) return setDialog({ error: 'Parolalar eşleşmiyor.' });
    const password = dialog.first;
    setDialog({ busy: true });
    const written = await sealer.lock({ id: noteId, password, plain: textOf(note.body) }, (enc) => {
      // The dialog covers the editor, but a change that still came in while encrypting stays in the plain text
      // and goes into the next encryption.
      const current = latestNote.current;
      const plain = textOf(current?.id === noteId ? current.body : note.body);
      if (bodyTarget.current.id === noteId) bodyTarget.current = { id: noteId, to: 'plain' };
      updateNote(noteId, { locked: true, enc, body: '' });
      update(noteId, (s) => ({ ...s, unlocked: true, plain, password, dialog: null }));
    });
    if (!written) setDialog({ busy: false, error: 'Not şifrelenemedi.' });
  };

  const removeLock = () => {
    if (!note) return;
    sealer.drop(note.id);
    if (bodyTarget.current.id === note.id) bodyTarget.current = { id: note.id, to: 'store' };
    updateNote(note.id, { locked: false, enc: null, body: state.plain });
    update(note.id, (s) => ({ ...s, unlocked: false, plain: '', password: '' }));
  };

  const onLock = () => {
    if (!note) return;
    if (!note.locked) update(note.id, (s) => ({ ...s, dialog: { first: '', second: '', error: '', busy: false } }));
    else if (openUnlocked) removeLock();
  };

  const forActive = (change: (s: LockState) => LockState) => {
    if (id !== null) update(id, change);
  };
  const editDialog = (patch: Partial<LockDialogState>) =>
    forActive((s) => (s.dialog ? { ...s, dialog: { ...s.dialog, ...patch, error: '' } } : s));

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
      onPasswordChange: (text) => forActive((s) => ({ ...s, field: text, wrong: false })),
      onSubmit: () => void unlock(),
    },
    dialog:
      note && state.dialog
        ? {
            first: state.dialog.first,
            second: state.dialog.second,
            error: state.dialog.error,
            busy: state.dialog.busy,
            onFirstChange: (text) => editDialog({ first: text }),
            onSecondChange: (text) => editDialog({ second: text }),
            onCancel: () => forActive((s) => ({ ...s, dialog: null })),
            onSubmit: () => void lock(),
          }
        : null,
  };
}
