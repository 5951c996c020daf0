import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { applyLang } from '../../frame/i18n/translate';
import { useStoreValue } from '../../store/StoreProvider';
import { note as makeNote } from '../../store/records/testFixtures';
import { renderWithStore } from '../testFixtures';
import { useNoteLockView } from './useNoteLockView';

function LockColumn() {
  const note = useStoreValue((v) => v.notes.find((n) => n.id === v.activeNoteId) ?? null);
  const lock = useNoteLockView(note);
  return (
    <>
      <button type="button" onClick={lock.onLock}>
        toolbar lock
      </button>
      {lock.dialog}
    </>
  );
}

const { setImmediate: nextTurn } = globalThis as unknown as { setImmediate: (run: () => void) => void };

beforeEach(() => {
  applyLang('tr');
  // The store's pause timer stands still, so only a write made at once can be seen.
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => vi.useRealTimers());

it('locking a note leaves its clear body in no stored text', async () => {
  const { store } = renderWithStore(<LockColumn />, [makeNote('a', { body: '<p>gizli metin</p>' })]);
  // An earlier change, so the lock's own change is one the journal could carry.
  act(() => store.ops.updateNote('a', { title: 'Başlık' }));
  fireEvent.click(screen.getByText('toolbar lock'));
  fireEvent.change(screen.getByPlaceholderText('Parola'), { target: { value: 'pw' } });
  fireEvent.change(screen.getByPlaceholderText('Parola (tekrar)'), { target: { value: 'pw' } });
  fireEvent.click(screen.getByText('Kilitle'));
  const until = Date.now() + 20000;
  while (!store.read().notes[0].locked && Date.now() < until) {
    await act(() => new Promise<void>((resolve) => nextTurn(resolve)));
  }
  expect(store.read().notes[0]).toMatchObject({ locked: true, body: '' });
  const stored = Object.keys(localStorage).map((key) => localStorage.getItem(key) ?? '');
  expect(stored.join('\n')).toContain('"locked":true');
  expect(stored.join('\n')).not.toContain('gizli metin');
});
