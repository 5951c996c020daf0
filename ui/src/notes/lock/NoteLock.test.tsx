import { act, fireEvent, render, screen } from '@testing-library/react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { LanguageProvider } from '../../frame/i18n/LanguageProvider';
import { applyLang } from '../../frame/i18n/translate';
import { note as makeNote } from '../../store/records/testFixtures';
import type { Note } from '../../store/types';
import { NoteLockDialog } from './NoteLockDialog';
import { NoteLockScreen, NoteSealError } from './NoteLockScreen';
import { createNoteSealer } from './noteSealer';
import { useNoteLock } from './useNoteLock';

// The editor column as the notes screen draws it, with a text area standing in for the editor.
function Column({ initial }: { initial: Note }) {
  const [current, setCurrent] = useState(initial);
  const [sealer] = useState(() => createNoteSealer());
  // A seal that ends after the test has unmounted (or after its page is gone) writes nowhere.
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);
  const updateNote = useCallback((_: string, patch: Partial<Note>) => {
    if (alive.current) setCurrent((n) => ({ ...n, ...patch }));
  }, []);
  const lock = useNoteLock({ note: current, updateNote, sealer });
  return (
    <>
      {lock.shownLocked ? (
        <NoteLockScreen {...lock.screen} />
      ) : (
        <div>
          {lock.sealFailed && <NoteSealError />}
          <textarea aria-label="editor" defaultValue={lock.editorBody} onChange={(e) => lock.onBody(e.target.value)} />
          <button type="button" onClick={lock.onLock}>
            toolbar lock
          </button>
          <output data-testid="stored">{JSON.stringify({ locked: current.locked, body: current.body })}</output>
        </div>
      )}
      {lock.dialog && <NoteLockDialog {...lock.dialog} />}
    </>
  );
}

const slow = { timeout: 20000 };

describe('note lock screen and dialog', () => {
  beforeEach(() => applyLang('tr'));

  it('locks through the dialog with Enter in its second field', async () => {
    render(<Column initial={makeNote('a', { body: '<p>x</p>' })} />, { wrapper: LanguageProvider });
    fireEvent.click(screen.getByText('toolbar lock'));
    const first = screen.getByPlaceholderText('Parola');
    expect(first).toHaveFocus();
    fireEvent.change(first, { target: { value: 'pw' } });
    const second = screen.getByPlaceholderText('Parola (tekrar)');
    fireEvent.change(second, { target: { value: 'pX' } });
    fireEvent.keyDown(second, { key: 'Enter' });
    expect(screen.getByRole('alert')).toHaveTextContent('Parolalar eşleşmiyor.');
    fireEvent.change(second, { target: { value: 'pw' } });
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.keyDown(second, { key: 'Enter' });
    await screen.findByText('{"locked":true,"body":""}', {}, slow);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByLabelText('editor')).toHaveValue('<p>x</p>');
  });

  it('asks for the password in English and tells a wrong one', async () => {
    applyLang('en');
    const { encryptText } = await import('./noteCipher');
    const enc = await encryptText('<p>secret</p>', 'right');
    render(<Column initial={makeNote('a', { title: '', locked: true, enc, body: '' })} />, { wrapper: LanguageProvider });
    expect(screen.getByRole('heading')).toHaveTextContent('Locked note');
    expect(screen.getByText('This note is locked. Enter the password to view it.')).toBeInTheDocument();
    const field = screen.getByPlaceholderText('Password');
    expect(field).toHaveFocus();
    fireEvent.change(field, { target: { value: 'wrong' } });
    fireEvent.click(screen.getByRole('button', { name: 'Open' }));
    expect(await screen.findByText('Wrong password.', {}, slow)).toBeInTheDocument();
    fireEvent.change(field, { target: { value: 'right' } });
    expect(screen.queryByText('Wrong password.')).toBeNull();
    await act(async () => fireEvent.submit(field));
    expect(await screen.findByLabelText('editor', {}, slow)).toHaveValue('<p>secret</p>');
  });
});
