import { act, renderHook } from '@testing-library/react';
import { useCallback, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EncryptedBody, SpareSealKey } from '../../crypto/sealedText';
import { note as makeNote } from '../../store/records/testFixtures';
import type { Note } from '../../store/types';
import { encryptText } from './noteCipher';
import { createNoteSealer, createNoteSealer as createRealSealer, type NoteSealer } from './noteSealer';
import { useNoteLock } from './useNoteLock';
import { commandsOf, installFakeShell, removeFakeShell } from '../../desktop/fakeShell';
import { installQuitKey } from '../../desktop/quitRequests';

// A cipher whose results name what they sealed; `hold` keeps results back until released, in any order. Spare keys
// (for sealing while the page ends) are only made ready by `readySpares`, and name the password they were made for.
function fakeCipher() {
  const sealed: { text: string; password: string; now?: true }[] = [];
  const held: (() => void)[] = [];
  const spares: (() => void)[] = [];
  let holding = false;
  const encrypt = vi.fn(async (text: string, password: string): Promise<EncryptedBody> => {
    sealed.push({ text, password });
    const enc = { ct: `ct${sealed.length}`, iv: 'iv', salt: 'salt' };
    if (holding) await new Promise<void>((release) => held.push(release));
    return enc;
  });
  const spareKey = (password: string) =>
    new Promise<SpareSealKey>((ready) => spares.push(() => ready({ salt: password, bits: new Uint8Array(32) })));
  const encryptNow = (text: string, key: SpareSealKey): EncryptedBody => {
    sealed.push({ text, password: key.salt, now: true });
    return { ct: `ct${sealed.length}`, iv: 'iv', salt: key.salt };
  };
  const readySpares = () => act(async () => spares.splice(0).forEach((ready) => ready()));
  const textOf = (enc: EncryptedBody | null) => (enc ? sealed[Number(enc.ct.slice(2)) - 1] : null);
  return { encrypt, spareKey, encryptNow, readySpares, sealed, held, textOf, hold: (on: boolean) => (holding = on) };
}

// The notes screen in miniature: notes held in state, one active note, and a log of every store write.
// With `log`, each store write and each store flush is logged when it is called.
function mount(initial: Note[], sealer: NoteSealer, log?: string[]) {
  const writes: { id: string; patch: Partial<Note>; before: Note }[] = [];
  const flushSaves = log && (() => void log.push('flush'));
  const hook = renderHook(() => {
    const [notes, setNotes] = useState(initial);
    const [activeId, setActiveId] = useState<string | null>(initial[0]?.id ?? null);
    const updateNote = useCallback((id: string, patch: Partial<Note>) => {
      log?.push(patch.enc ? `write ${patch.enc.ct}` : 'write');
      setNotes((ns) =>
        ns.map((n) => {
          if (n.id !== id) return n;
          writes.push({ id, patch, before: n });
          return { ...n, ...patch, updated: n.updated + 1 };
        }),
      );
    }, []);
    const active = notes.find((n) => n.id === activeId) ?? null;
    return { lock: useNoteLock({ note: active, updateNote, flushSaves, sealer }), notes, setActiveId, setNotes };
  });
  const noteOf = (id: string) => hook.result.current.notes.find((n) => n.id === id)!;
  // The records replaced from outside, as a restore does.
  const replaceNotes = (notes: Note[]) => act(() => hook.result.current.setNotes(notes));
  return { hook, writes, noteOf, replaceNotes, lock: () => hook.result.current.lock };
}

// No write ever puts a clear body into a locked note.
function expectNoClearText(writes: { patch: Partial<Note>; before: Note }[]) {
  for (const { patch, before } of writes) {
    const lockedAfter = patch.locked ?? before.locked;
    if (lockedAfter) expect(patch.body ?? '').toBe('');
  }
}

const tick = () => act(async () => {});
// A turn of Node's event loop, which fake timers leave alone.
const { setImmediate: nextTurn } = globalThis as unknown as { setImmediate: (run: () => void) => void };

// Waits for real key derivations; each pause runs inside act, so their state updates land there.
async function settle(check: () => void) {
  const until = Date.now() + 20000;
  for (;;) {
    await act(() => new Promise<void>((resolve) => nextTurn(resolve)));
    try {
      return check();
    } catch (failure) {
      if (Date.now() > until) throw failure;
    }
  }
}

async function lockWith(lock: () => ReturnType<typeof useNoteLock>, first: string, second = first) {
  act(() => lock().onLock());
  act(() => lock().dialog!.onFirstChange(first));
  act(() => lock().dialog!.onSecondChange(second));
  await act(async () => lock().dialog!.onSubmit());
}

describe('with a cipher under test and fake timers', () => {
  let cipher: ReturnType<typeof fakeCipher>;
  let sealer: NoteSealer;
  beforeEach(() => {
    vi.useFakeTimers();
    cipher = fakeCipher();
    sealer = createNoteSealer({ encrypt: cipher.encrypt, spareKey: cipher.spareKey, encryptNow: cipher.encryptNow });
  });
  afterEach(() => vi.useRealTimers());

  describe('locking and removing a lock', () => {
    it.each([
      ['blanks only', '   ', '   ', 'Parola boş olamaz.'],
      ['fields that differ in a trailing blank', 'pw', 'pw ', 'Parolalar eşleşmiyor.'],
    ])('refuses %s', async (_, first, second, error) => {
      const { lock, writes } = mount([makeNote('a', { body: '<p>x</p>' })], sealer);
      await lockWith(lock, first, second);
      expect(lock().dialog?.error).toBe(error);
      act(() => lock().dialog!.onFirstChange(first + 'z'));
      expect(lock().dialog?.error).toBe('');
      expect(writes).toEqual([]);
    });

    it('locks with the password as typed, keeps the editor open and seals again 600 ms later', async () => {
      const { lock, writes, noteOf } = mount([makeNote('a', { body: '<p>x</p>' })], sealer);
      await lockWith(lock, ' pw ');
      expect(noteOf('a')).toMatchObject({ locked: true, body: '' });
      expect(cipher.textOf(noteOf('a').enc)).toEqual({ text: '<p>x</p>', password: ' pw ' });
      expect(lock()).toMatchObject({ dialog: null, shownLocked: false, openUnlocked: true, editorBody: '<p>x</p>' });

      act(() => lock().onBody('<p>y</p>'));
      await act(() => vi.advanceTimersByTimeAsync(599));
      expect(writes).toHaveLength(1);
      await act(() => vi.advanceTimersByTimeAsync(1));
      expect(writes).toHaveLength(2);
      expect(cipher.textOf(noteOf('a').enc)).toEqual({ text: '<p>y</p>', password: ' pw ' });
      expectNoClearText(writes);
    });

    it.each<[string, Note, { shownLocked: boolean; editorBody: string }]>([
      [
        'a locked note sealed with another password',
        makeNote('a', { locked: true, body: '', enc: { ct: 'from the file', iv: 'iv', salt: 'salt' } }),
        { shownLocked: true, editorBody: '' },
      ],
      ['a note without a lock', makeNote('a', { body: '<p>from the file</p>' }), { shownLocked: false, editorBody: '<p>from the file</p>' }],
    ])('writes nothing of the text typed before a restore over the restored note: %s', async (_, restored, view) => {
      const { lock, writes, noteOf, replaceNotes } = mount([makeNote('a', { body: '<p>x</p>' })], sealer);
      await lockWith(lock, 'pw');
      act(() => lock().onBody('<p>typed before the restore</p>'));
      const written = writes.length;
      replaceNotes([restored]);
      await act(() => vi.advanceTimersByTimeAsync(5000));
      expect(writes).toHaveLength(written);
      expect(noteOf('a')).toBe(restored);
      expect(lock()).toMatchObject({ ...view, openUnlocked: false });
    });

    it('removes the lock with the current plain text and writes nothing pending or in flight afterwards', async () => {
      const { lock, writes, noteOf } = mount([makeNote('a', { body: '<p>x</p>' })], sealer);
      await lockWith(lock, 'pw');
      await act(() => vi.advanceTimersByTimeAsync(600));
      cipher.hold(true);
      act(() => lock().onBody('<p>in flight</p>'));
      await act(() => vi.advanceTimersByTimeAsync(600));
      act(() => lock().onBody('<p>latest</p>'));
      act(() => lock().onLock());
      expect(noteOf('a')).toMatchObject({ locked: false, enc: null, body: '<p>latest</p>' });
      const count = writes.length;
      cipher.held.forEach((release) => release());
      await act(() => vi.advanceTimersByTimeAsync(2000));
      expect(writes).toHaveLength(count);
      act(() => lock().onBody('<p>plain again</p>'));
      expect(noteOf('a').body).toBe('<p>plain again</p>');
    });

    it('closes the dialog on cancel without writing', async () => {
      const { lock, writes } = mount([makeNote('a')], sealer);
      act(() => lock().onLock());
      act(() => lock().dialog!.onCancel());
      expect(lock().dialog).toBeNull();
      expect(writes).toEqual([]);
    });
  });

  describe('re-encryption of an open unlocked note', () => {
    async function openLocked() {
      const m = mount([makeNote('a', { body: '<p>x</p>' }), makeNote('b', { body: '<p>other</p>' })], sealer);
      await lockWith(m.lock, 'pw');
      await act(() => vi.advanceTimersByTimeAsync(600));
      m.writes.length = 0;
      return m;
    }

    it('waits 600 ms after the last change', async () => {
      const { lock, writes, noteOf } = await openLocked();
      act(() => lock().onBody('<p>1</p>'));
      await act(() => vi.advanceTimersByTimeAsync(400));
      act(() => lock().onBody('<p>2</p>'));
      await act(() => vi.advanceTimersByTimeAsync(599));
      expect(writes).toEqual([]);
      await act(() => vi.advanceTimersByTimeAsync(1));
      expect(writes).toHaveLength(1);
      expect(writes[0].patch).toEqual({ enc: noteOf('a').enc, body: '' });
      expect(cipher.textOf(noteOf('a').enc)?.text).toBe('<p>2</p>');
    });

    it('seals at once on leaving, then asks for the password again', async () => {
      const { hook, lock, writes, noteOf } = await openLocked();
      act(() => lock().onBody('<p>left</p>'));
      act(() => hook.result.current.setActiveId('b'));
      await tick();
      expect(writes).toHaveLength(1);
      expect(cipher.textOf(noteOf('a').enc)?.text).toBe('<p>left</p>');
      expect(lock()).toMatchObject({ shownLocked: false, openUnlocked: false, editorBody: '<p>other</p>' });
      await act(() => vi.advanceTimersByTimeAsync(5000));
      expect(writes).toHaveLength(1);
      act(() => hook.result.current.setActiveId('a'));
      expect(lock()).toMatchObject({ shownLocked: true, openUnlocked: false });
    });

    it('seals on leaving the screen', async () => {
      const { hook, lock, writes } = await openLocked();
      act(() => lock().onBody('<p>bye</p>'));
      hook.unmount();
      await tick();
      expect(writes).toHaveLength(1);
      expect(cipher.textOf(writes[0].patch.enc!)?.text).toBe('<p>bye</p>');
    });

    it('never lets an earlier encryption replace a later one', async () => {
      const { lock, writes, noteOf } = await openLocked();
      cipher.hold(true);
      act(() => lock().onBody('<p>old</p>'));
      await act(() => vi.advanceTimersByTimeAsync(600));
      act(() => lock().onBody('<p>new</p>'));
      await act(() => vi.advanceTimersByTimeAsync(600));
      const [older, newer] = cipher.held;
      await act(async () => newer());
      await act(async () => older());
      expect(writes).toHaveLength(1);
      expect(cipher.textOf(noteOf('a').enc)?.text).toBe('<p>new</p>');
    });

    it('sends an ordinary note\'s changes to the store and ignores changes while the lock screen shows', async () => {
      const { hook, lock, noteOf } = await openLocked();
      act(() => hook.result.current.setActiveId('b'));
      act(() => lock().onBody('<p>b2</p>'));
      expect(noteOf('b').body).toBe('<p>b2</p>');
      act(() => hook.result.current.setActiveId('a'));
      act(() => lock().onBody('<p>leak</p>'));
      expect(noteOf('a').body).toBe('');
    });
  });
});

describe('every way out with a locked note open', () => {
  let cipher: ReturnType<typeof fakeCipher>;
  let sealer: NoteSealer;
  const undo: (() => void)[] = [];
  beforeEach(() => {
    vi.useFakeTimers();
    cipher = fakeCipher();
    sealer = createNoteSealer({ encrypt: cipher.encrypt, spareKey: cipher.spareKey, encryptNow: cipher.encryptNow });
  });
  afterEach(() => {
    undo.splice(0).forEach((run) => run());
    removeFakeShell();
    vi.useRealTimers();
  });

  const press = (init: KeyboardEventInit) =>
    window.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
  const hide = () => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    undo.push(() => delete (document as { visibilityState?: unknown }).visibilityState);
    document.dispatchEvent(new Event('visibilitychange'));
  };

  // A locked note open with its password, the store's writes and flushes logged, and a shell whose exit is logged
  // too. The last keys are typed well inside the 600 ms pause.
  async function typedInto(spareReady: boolean) {
    const log: string[] = [];
    const invoke = installFakeShell({ 'plugin:process|exit': () => log.push('exit') });
    undo.push(installQuitKey());
    const m = mount([makeNote('a', { body: '<p>x</p>' }), makeNote('b')], sealer, log);
    await lockWith(m.lock, 'pw');
    await act(() => vi.advanceTimersByTimeAsync(600));
    if (spareReady) await cipher.readySpares();
    log.length = 0;
    act(() => m.lock().onBody('<p>the last keys</p>'));
    const last = () => cipher.textOf({ ct: `ct${cipher.sealed.length}`, iv: '', salt: '' });
    return { ...m, log, invoke, sealedAs: `write ct${cipher.sealed.length + 1}`, last };
  }

  it.each<[string, (m: Awaited<ReturnType<typeof typedInto>>) => void, string[]]>([
    ['the page going (reload, closed tab)', () => window.dispatchEvent(new Event('pagehide')), ['flush']],
    ['Ctrl+Q', () => press({ key: 'q', ctrlKey: true }), ['flush', 'exit']],
    ["the shell's own quit", () => press({ key: 'F24' }), ['flush', 'exit']],
    ['the app lock taking the notes screen down', (m) => m.hook.unmount(), ['flush']],
    ['a hidden page', hide, []],
  ])('%s seals the last keys first, then the store writes', async (_, wayOut, after) => {
    const m = await typedInto(true);
    act(() => wayOut(m));
    // Sealed before the way out returns: nothing asynchronous may finish once the page is going.
    expect(m.log[0]).toBe(m.sealedAs);
    expect(m.last()).toEqual({ text: '<p>the last keys</p>', password: 'pw', now: true });
    await tick();
    expect(m.log).toEqual([m.sealedAs, ...after]);
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(m.log).toEqual([m.sealedAs, ...after]);
    expectNoClearText(m.writes);
  });

  it('a quit before the key made ahead is ready waits for the encryption', async () => {
    const m = await typedInto(false);
    cipher.hold(true);
    act(() => press({ key: 'q', ctrlKey: true }));
    await tick();
    expect(m.log).toEqual([]);
    expect(commandsOf(m.invoke)).toEqual([]);
    await act(async () => cipher.held.forEach((release) => release()));
    expect(m.log).toEqual([m.sealedAs, 'flush', 'exit']);
    expect(m.last()).toEqual({ text: '<p>the last keys</p>', password: 'pw' });
  });

  it('the page going before that key is ready writes no clear text', async () => {
    const m = await typedInto(false);
    act(() => window.dispatchEvent(new Event('pagehide')));
    expect(m.log).toEqual(['flush']);
    expect(m.noteOf('a')).toMatchObject({ locked: true, body: '' });
  });

  it('locking writes the store at once', async () => {
    const log: string[] = [];
    const m = mount([makeNote('a', { body: '<p>clear</p>' })], sealer, log);
    await lockWith(m.lock, 'pw');
    expect(log).toEqual(['write ct1', 'flush']);
    expect(m.noteOf('a')).toMatchObject({ locked: true, body: '' });
  });
});

describe('unlocking', () => {
  it('opens with the right password only, and typing hides the wrong-password line', async () => {
    const enc = await encryptText('<p>gizli</p>', 'doğru');
    const sealer = createNoteSealer();
    const { lock } = mount([makeNote('a', { locked: true, enc, body: '' })], sealer);
    expect(lock().shownLocked).toBe(true);
    act(() => lock().screen.onPasswordChange('yanlış'));
    await act(async () => lock().screen.onSubmit());
    await settle(() => expect(lock().screen.wrong).toBe(true));
    expect(lock().screen.password).toBe('yanlış');
    act(() => lock().screen.onPasswordChange('doğru'));
    expect(lock().screen.wrong).toBe(false);
    await act(async () => lock().screen.onSubmit());
    await settle(() => expect(lock().openUnlocked).toBe(true));
    expect(lock()).toMatchObject({ shownLocked: false, editorBody: '<p>gizli</p>' });
    expect(lock().screen.password).toBe('');
  });

  it('does nothing for a locked note without its encrypted body', async () => {
    const { lock } = mount([makeNote('a', { locked: true, enc: null, body: '' })], createNoteSealer());
    act(() => lock().screen.onPasswordChange('x'));
    await act(async () => lock().screen.onSubmit());
    expect(lock()).toMatchObject({ shownLocked: true, screen: { wrong: false } });
  });
});

describe('when Web Crypto fails', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
  afterEach(() => vi.useRealTimers());
  // Failing from the start: no key is ever made ready ahead either.
  const createNoteSealer = () => createRealSealer({ spareKey: () => Promise.reject(new Error('refused')) });

  const breakCrypto = () =>
    vi.spyOn(globalThis.crypto.subtle, 'deriveKey').mockRejectedValue(new DOMException('refused', 'OperationError'));

  it('keeps the edits, shows the error and never puts the lock screen over them', async () => {
    const sealer = createNoteSealer();
    const enc = await encryptText('<p>start</p>', 'pw');
    const m = mount([makeNote('a', { locked: true, enc, body: '' }), makeNote('b')], sealer);
    act(() => m.lock().screen.onPasswordChange('pw'));
    await act(async () => m.lock().screen.onSubmit());
    await settle(() => expect(m.lock().openUnlocked).toBe(true));
    const broken = breakCrypto();

    act(() => m.lock().onBody('<p>unsaved</p>'));
    await act(() => vi.advanceTimersByTimeAsync(600));
    await settle(() => expect(m.lock().sealFailed).toBe(true));

    // Leaving fails too; coming back shows the edits, not the lock screen.
    act(() => m.hook.result.current.setActiveId('b'));
    await tick();
    expect(m.lock().sealFailed).toBe(false);
    act(() => m.hook.result.current.setActiveId('a'));
    expect(m.lock()).toMatchObject({ shownLocked: false, openUnlocked: true, editorBody: '<p>unsaved</p>', sealFailed: true });

    // The screen goes away and comes back: the edits are still held.
    m.hook.unmount();
    await tick();
    const again = mount([m.noteOf('a'), makeNote('b')], sealer);
    expect(again.lock()).toMatchObject({ openUnlocked: true, editorBody: '<p>unsaved</p>', sealFailed: true });

    broken.mockRestore();
    act(() => again.lock().onBody('<p>unsaved, then saved</p>'));
    await act(() => vi.advanceTimersByTimeAsync(600));
    await settle(() => expect(again.lock().sealFailed).toBe(false));
    expect(await decryptTextOf(again.noteOf('a'))).toBe('<p>unsaved, then saved</p>');
    expectNoClearText([...m.writes, ...again.writes]);
    expect(m.writes).toEqual([]);
  });

  it('leaves the note unlocked and says so when locking fails', async () => {
    breakCrypto();
    const m = mount([makeNote('a', { body: '<p>x</p>' })], createNoteSealer());
    await lockWith(m.lock, 'pw');
    await settle(() => expect(m.lock().dialog?.error).toBe('Not şifrelenemedi.'));
    expect(m.lock().dialog?.busy).toBe(false);
    expect(m.noteOf('a')).toMatchObject({ locked: false, enc: null, body: '<p>x</p>' });
    expect(m.writes).toEqual([]);
  });
});

async function decryptTextOf(n: Note): Promise<string | null> {
  const { decryptText } = await import('./noteCipher');
  return n.enc ? decryptText(n.enc, 'pw') : null;
}
