// The right-click menu of one note row; its labels follow the note as it was when the menu opened.
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import type { Note } from '../store/types';
import { menuPosition, noteColors } from './contextMenuLayout';

export interface NoteMenuActions {
  togglePin: (id: string) => void;
  toggleArchive: (id: string) => void;
  duplicateNote: (id: string) => void;
  restoreNote: (id: string) => void;
  setColor: (id: string, color: string | null) => void;
  exportNote: (note: Note, format: 'md' | 'html') => void;
  openReminder: (note: Note) => void;
  askDelete: (note: Note, purge: boolean) => void;
}

interface NoteContextMenuProps {
  note: Note;
  x: number;
  y: number;
  actions: NoteMenuActions;
  onClose: () => void;
}

export function NoteContextMenu({ note, x, y, actions, onClose }: NoteContextMenuProps) {
  const t = useTranslate();
  const at = menuPosition(x, y, window.innerWidth, window.innerHeight);
  const item = (label: string, icon: string, run: () => void, extra?: { danger?: boolean; disabled?: boolean }) => (
    <button
      type="button"
      className={`ctx-item${extra?.danger ? ' danger' : ''}`}
      disabled={extra?.disabled}
      onClick={() => {
        run();
        onClose();
      }}
    >
      <Icon name={icon} size={14} />
      {label}
    </button>
  );
  return (
    <>
      <div
        className="ctx-backdrop"
        onClick={onClose}
        onContextMenu={(e) => {
          e.preventDefault();
          onClose();
        }}
      />
      <div className="ctx-menu" role="menu" style={{ left: at.left, top: at.top }} onContextMenu={(e) => e.preventDefault()}>
        {note.deleted ? (
          <>
            {item(t('Geri al'), 'restore', () => actions.restoreNote(note.id))}
            {item(t('Kalıcı sil'), 'trash', () => actions.askDelete(note, true), { danger: true })}
          </>
        ) : (
          <>
            {item(note.pinned ? t('Sabitlemeyi kaldır') : t('Sabitle'), 'star', () => actions.togglePin(note.id))}
            {item(note.reminder ? t('Hatırlatıcıyı düzenle') : t('Hatırlatıcı kur'), 'bell', () => actions.openReminder(note))}
            {item(note.archived ? t('Arşivden çıkar') : t('Arşivle'), 'archive', () => actions.toggleArchive(note.id))}
            {item(t('Kopyala'), 'notes', () => actions.duplicateNote(note.id))}
            <div className="ctx-sep" />
            <div className="ctx-colors">
              {[null, ...noteColors].map((c) => {
                const label = c === null ? t('Renk yok') : t('Renk {c}', { c });
                const on = (note.color ?? null) === c;
                return (
                  <button
                    key={c ?? 'none'}
                    type="button"
                    className={`ctx-color${c === null ? ' none' : ''}${on ? ' on' : ''}`}
                    style={c ? { background: c } : undefined}
                    aria-label={label}
                    data-tooltip={label}
                    onClick={() => {
                      actions.setColor(note.id, c);
                      onClose();
                    }}
                  />
                );
              })}
            </div>
            <div className="ctx-sep" />
            {item(t('Markdown indir'), 'download2', () => actions.exportNote(note, 'md'), { disabled: note.locked })}
            {item(t('HTML indir'), 'download2', () => actions.exportNote(note, 'html'), { disabled: note.locked })}
            <div className="ctx-sep" />
            {item(t('Çöp kutusuna at'), 'trash', () => actions.askDelete(note, false), { danger: true })}
          </>
        )}
      </div>
    </>
  );
}
