// The note lock ready to place in the notes screen: the lock screen and the dialog drawn, the editor's body and
// callbacks, and the error line for the editor column while edits wait for a working encryption.
import type { ReactNode } from 'react';
import { useStoreOps } from '../../store/StoreProvider';
import type { Note } from '../../store/types';
import { NoteLockDialog } from './NoteLockDialog';
import { NoteLockScreen, NoteSealError } from './NoteLockScreen';
import { useNoteLock } from './useNoteLock';

export interface NoteLockView {
  shownLocked: boolean;
  lockScreen: ReactNode;
  initialBody: string;
  onBody: (html: string) => void;
  onLock: () => void;
  sealError: ReactNode;
  dialog: ReactNode;
}

export function useNoteLockView(note: Note | null): NoteLockView {
  const { updateNote, flushSaves } = useStoreOps();
  const lock = useNoteLock({ note, updateNote, flushSaves });
  return {
    shownLocked: lock.shownLocked,
    lockScreen: lock.shownLocked ? <NoteLockScreen {...lock.screen} /> : null,
    initialBody: lock.editorBody,
    onBody: lock.onBody,
    onLock: lock.onLock,
    sealError: lock.sealFailed ? <NoteSealError /> : null,
    dialog: lock.dialog ? <NoteLockDialog {...lock.dialog} /> : null,
  };
}
