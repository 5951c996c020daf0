// The scrolling note list: the pinned group, the view's label, the main group, or the view's empty text.
import { useTranslate } from '../frame/i18n/LanguageProvider';
import type { Note } from '../store/types';
import type { NoteGroups } from './noteList';
import { NoteListRow, type RowHandlers } from './NoteListRow';

interface NoteListProps {
  groups: NoteGroups;
  inTrash: boolean;
  activeNoteId: string | null;
  selected: ReadonlySet<string>;
  draggedId: string | null;
  overId: string | null;
  handlers: RowHandlers;
}

export function NoteList({ groups, inTrash, activeNoteId, selected, draggedId, overId, handlers }: NoteListProps) {
  const t = useTranslate();
  const row = (note: Note) => (
    <NoteListRow
      key={note.id}
      note={note}
      inTrash={inTrash}
      active={note.id === activeNoteId}
      selected={selected.has(note.id)}
      dragging={note.id === draggedId}
      dropOver={note.id === overId}
      handlers={handlers}
    />
  );
  return (
    <div className="pane-scroll">
      {groups.pinned.length > 0 && (
        <>
          <div className="group-label">{t('Sabitlenmiş')}</div>
          {groups.pinned.map(row)}
        </>
      )}
      <div className="group-label">{groups.labelIsKey ? t(groups.label) : groups.label}</div>
      {groups.main.map(row)}
      {groups.pinned.length === 0 && groups.main.length === 0 && <div className="notes-empty">{t(groups.empty)}</div>}
    </div>
  );
}

