// Takes the note lock's place until it lands: a locked note shows a closed screen, every other note edits its
// stored body.
import type { ReactNode } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import type { Note } from '../store/types';
import { useStoreOps } from '../store/StoreProvider';

export interface NoteLockView {
  shownLocked: boolean;
  lockScreen: ReactNode;
  initialBody: string;
  onBody: (html: string) => void;
  onLock: () => void;
  dialog: ReactNode;
}

export function useNoteLock(note: Note | null): NoteLockView {
  const t = useTranslate();
  const { updateNote } = useStoreOps();
  return {
    shownLocked: Boolean(note?.locked),
    lockScreen: (
      <div className="screen-col center">
        <div className="vault-lock">
          <Icon name="lock" size={44} />
          <div className="h">{note?.title || t('Kilitli not')}</div>
        </div>
      </div>
    ),
    initialBody: note?.body ?? '',
    onBody: (html) => {
      if (note) updateNote(note.id, { body: html });
    },
    onLock: () => {},
    dialog: null,
  };
}
