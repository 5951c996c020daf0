// One row of the note list. Its buttons keep their clicks to themselves.
import { memo, type MouseEvent as ReactMouseEvent } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import type { Note } from '../store/types';

export interface RowHandlers {
  onClick: (event: ReactMouseEvent, id: string) => void;
  onContextMenu: (event: ReactMouseEvent, note: Note) => void;
  onGrip: (event: ReactMouseEvent, id: string) => void;
  onPin: (id: string) => void;
  onRestore: (id: string) => void;
  onPurge: (id: string) => void;
}

interface NoteListRowProps {
  note: Note;
  // Offset in the list, which places its rows itself.
  top: number;
  inTrash: boolean;
  active: boolean;
  selected: boolean;
  dragging: boolean;
  dropOver: boolean;
  handlers: RowHandlers;
}

const stop = (e: ReactMouseEvent) => e.stopPropagation();

export const NoteListRow = memo(function NoteListRow({ note, top, inTrash, active, selected, dragging, dropOver, handlers }: NoteListRowProps) {
  const t = useTranslate();
  const classes = ['note-item'];
  if (active) classes.push('active');
  if (selected) classes.push('selected');
  if (dragging) classes.push('dragging');
  if (dropOver) classes.push('drop-over');
  const pinLabel = note.pinned ? t('Sabitlemeyi kaldır') : t('Sabitle');
  return (
    <div
      className={classes.join(' ')}
      data-note-id={note.id}
      style={{ top }}
      onClick={(e) => handlers.onClick(e, note.id)}
      onContextMenu={(e) => handlers.onContextMenu(e, note)}
    >
      {!inTrash && (
        <span className="ni-grip" onMouseDown={(e) => handlers.onGrip(e, note.id)}>
          <Icon name="grip" size={13} />
        </span>
      )}
      <span className="ni-title" style={note.color ? { color: note.color } : undefined}>
        {note.title || t('Başlıksız')}
      </span>
      {note.reminder && (
        <span className="ni-rem">
          <Icon name="bell" size={11} />
        </span>
      )}
      {note.locked && (
        <span className="ni-lock">
          <Icon name="lock" size={12} />
        </span>
      )}
      {inTrash ? (
        <span className="ni-actions">
          <button
            type="button"
            className="ni-act"
            aria-label={t('Geri al')}
            data-tooltip={t('Geri al')}
            onMouseDown={stop}
            onClick={(e) => {
              e.stopPropagation();
              handlers.onRestore(note.id);
            }}
          >
            <Icon name="restore" size={13} />
          </button>
          <button
            type="button"
            className="ni-act danger"
            aria-label={t('Kalıcı sil')}
            data-tooltip={t('Kalıcı sil')}
            onMouseDown={stop}
            onClick={(e) => {
              e.stopPropagation();
              handlers.onPurge(note.id);
            }}
          >
            <Icon name="trash" size={13} />
          </button>
        </span>
      ) : (
        <button
          type="button"
          className={note.pinned ? 'ni-star on' : 'ni-star'}
          aria-label={pinLabel}
          data-tooltip={pinLabel}
          onMouseDown={stop}
          onClick={(e) => {
            e.stopPropagation();
            handlers.onPin(note.id);
          }}
        >
          <Icon name="star" size={13} />
        </button>
      )}
    </div>
  );
});
