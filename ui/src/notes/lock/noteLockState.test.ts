import { describe, expect, it } from 'vitest';
import {
  emptyLockState,
  lockView,
  noteLockReducer,
  passwordRefusal,
  type NoteLockState,
  type NoteLockStep,
} from './noteLockState';

const closed = emptyLockState('a');
const open: NoteLockState = { ...closed, unlocked: true, plain: '<p>secret</p>', password: 'pw' };
const refused = { first: 'pw', second: 'px', error: 'Parolalar eşleşmiyor.', busy: false };
const withDialog: NoteLockState = { ...closed, dialog: refused };
const failedSeal = { id: 'a', plain: '<p>unsaved</p>', password: 'pw2' };

describe('showing a note', () => {
  it.each<[string, NoteLockState, Extract<NoteLockStep, { type: 'show' }>, Partial<NoteLockState>]>([
    [
      'another note drops the open one',
      open,
      { type: 'show', noteId: 'b', locked: true, failedSeal: null },
      emptyLockState('b'),
    ],
    [
      'no note drops the dialog',
      withDialog,
      { type: 'show', noteId: null, locked: false, failedSeal: null },
      emptyLockState(null),
    ],
    [
      'a locked note with failed edits opens on them',
      { ...closed, field: 'typed' },
      { type: 'show', noteId: 'a', locked: true, failedSeal },
      { unlocked: true, plain: '<p>unsaved</p>', password: 'pw2', field: 'typed' },
    ],
    [
      'another locked note with failed edits opens on its own',
      open,
      { type: 'show', noteId: 'b', locked: true, failedSeal: { ...failedSeal, id: 'b' } },
      { noteId: 'b', unlocked: true, plain: '<p>unsaved</p>', password: 'pw2' },
    ],
  ])('%s', (_name, from, step, expected) => {
    expect(noteLockReducer(from, step)).toEqual({ ...from, ...expected });
  });

  it.each<[string, NoteLockState, Extract<NoteLockStep, { type: 'show' }>]>([
    ['the same note', withDialog, { type: 'show', noteId: 'a', locked: false, failedSeal: null }],
    ['an open note, whose newer text a failed seal must not replace', open, { type: 'show', noteId: 'a', locked: true, failedSeal }],
    ['a note without a lock, whatever the sealer holds', closed, { type: 'show', noteId: 'a', locked: false, failedSeal }],
  ])('keeps the very state for %s', (_name, from, step) => {
    expect(noteLockReducer(from, step)).toBe(from);
  });
});

describe('steps of the active note', () => {
  it.each<[string, NoteLockState, NoteLockStep, Partial<NoteLockState>]>([
    [
      'typing hides the wrong-password line',
      { ...closed, wrong: true },
      { type: 'typePassword', noteId: 'a', text: 'x' },
      { field: 'x', wrong: false },
    ],
    ['a check starts', closed, { type: 'checkStarted', noteId: 'a' }, { checking: true }],
    [
      'a wrong password ends the check and keeps what was typed',
      { ...closed, checking: true, field: 'no' },
      { type: 'wrongPassword', noteId: 'a' },
      { checking: false, wrong: true, field: 'no' },
    ],
    [
      'the right password opens the note and empties the field',
      { ...closed, checking: true, field: 'pw', wrong: true },
      { type: 'unlocked', noteId: 'a', plain: '<p>x</p>', password: 'pw' },
      { checking: false, wrong: false, field: '', unlocked: true, plain: '<p>x</p>', password: 'pw' },
    ],
    [
      'the lock button opens an empty dialog',
      closed,
      { type: 'openDialog', noteId: 'a' },
      { dialog: { first: '', second: '', error: '', busy: false } },
    ],
    [
      'typing in the dialog clears its error',
      withDialog,
      { type: 'editDialog', noteId: 'a', second: 'pw' },
      { dialog: { first: 'pw', second: 'pw', error: '', busy: false } },
    ],
    ['cancelling closes the dialog', withDialog, { type: 'closeDialog', noteId: 'a' }, { dialog: null }],
    [
      'sealing marks the dialog busy',
      { ...withDialog, dialog: { first: 'pw', second: 'pw', error: '', busy: false } },
      { type: 'sealing', noteId: 'a' },
      { dialog: { first: 'pw', second: 'pw', error: '', busy: true } },
    ],
    [
      'a failed seal frees the dialog and says why',
      { ...withDialog, dialog: { first: 'pw', second: 'pw', error: '', busy: true } },
      { type: 'dialogRefused', noteId: 'a', error: 'Not şifrelenemedi.' },
      { dialog: { first: 'pw', second: 'pw', error: 'Not şifrelenemedi.', busy: false } },
    ],
    [
      'the first seal keeps the note open on its text',
      withDialog,
      { type: 'locked', noteId: 'a', plain: '<p>x</p>', password: 'pw' },
      { dialog: null, unlocked: true, plain: '<p>x</p>', password: 'pw' },
    ],
    ['an edit of the open note is held as plain text', open, { type: 'edited', noteId: 'a', plain: '<p>y</p>' }, { plain: '<p>y</p>' }],
    [
      'removing the lock forgets the text and the password',
      open,
      { type: 'lockRemoved', noteId: 'a' },
      { unlocked: false, plain: '', password: '' },
    ],
  ])('%s', (_name, from, step, expected) => {
    expect(noteLockReducer(from, step)).toEqual({ ...from, ...expected });
  });

  // A password check or an encryption that ends after the user moved to another note must not open or change that one.
  it.each<NoteLockStep>([
    { type: 'typePassword', noteId: 'b', text: 'x' },
    { type: 'checkStarted', noteId: 'b' },
    { type: 'wrongPassword', noteId: 'b' },
    { type: 'unlocked', noteId: 'b', plain: '<p>b</p>', password: 'pb' },
    { type: 'openDialog', noteId: 'b' },
    { type: 'editDialog', noteId: 'b', first: 'x' },
    { type: 'closeDialog', noteId: 'b' },
    { type: 'dialogRefused', noteId: 'b', error: 'Not şifrelenemedi.' },
    { type: 'sealing', noteId: 'b' },
    { type: 'locked', noteId: 'b', plain: '<p>b</p>', password: 'pb' },
    { type: 'edited', noteId: 'b', plain: '<p>b</p>' },
    { type: 'lockRemoved', noteId: 'b' },
  ])('ignores $type for a note that is no longer active', (step) => {
    const from = { ...open, dialog: withDialog.dialog };
    expect(noteLockReducer(from, step)).toBe(from);
  });

  // A seal that fails after the dialog was cancelled must not bring the dialog back.
  it.each<NoteLockStep>([
    { type: 'editDialog', noteId: 'a', first: 'x' },
    { type: 'sealing', noteId: 'a' },
    { type: 'dialogRefused', noteId: 'a', error: 'Not şifrelenemedi.' },
  ])('opens no dialog on $type when none is open', (step) => {
    expect(noteLockReducer(closed, step)).toBe(closed);
  });
});

describe("the lock dialog's password", () => {
  it.each([
    ['is refused when empty', '', '', 'Parola boş olamaz.'],
    ['is refused when only blanks, even in both fields', ' \t\n', ' \t\n', 'Parola boş olamaz.'],
    ['is refused when the fields differ in a trailing blank', 'pw', 'pw ', 'Parolalar eşleşmiyor.'],
    ['is refused when the fields differ in case', 'Pw', 'pw', 'Parolalar eşleşmiyor.'],
    ['is taken with the blanks around it', ' pw ', ' pw ', null],
  ])('%s', (_name, first, second, refusal) => {
    expect(passwordRefusal(first, second)).toBe(refusal);
  });
});

describe('where the editor writes', () => {
  it.each<[string, boolean, NoteLockState, ReturnType<typeof lockView>]>([
    ['a note without a lock: to the store', false, closed, { shownLocked: false, openUnlocked: false, bodyTarget: 'store' }],
    ['a locked note behind its lock screen: nowhere', true, closed, { shownLocked: true, openUnlocked: false, bodyTarget: 'none' }],
    ['an open locked note: to its plain text', true, open, { shownLocked: false, openUnlocked: true, bodyTarget: 'plain' }],
    [
      'a locked note opened without a password: nowhere, and no lock screen',
      true,
      { ...open, password: '' },
      { shownLocked: false, openUnlocked: false, bodyTarget: 'none' },
    ],
    [
      'a note whose lock went while it was open: to the store',
      false,
      open,
      { shownLocked: false, openUnlocked: false, bodyTarget: 'store' },
    ],
  ])('%s', (_name, locked, state, expected) => {
    expect(lockView(state, locked)).toEqual(expected);
  });
});
