// The open notes as tabs, in the order they were opened; an id that names no note draws no tab.
import { memo } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import type { Note } from '../store/types';

interface TabBarProps {
  tabs: string[];
  notes: Note[];
  activeNoteId: string | null;
  onActivate: (id: string) => void;
  onClose: (id: string) => void;
}

export const TabBar = memo(function TabBar({ tabs, notes, activeNoteId, onActivate, onClose }: TabBarProps) {
  const t = useTranslate();
  const byId = new Map(notes.map((n) => [n.id, n]));
  return (
    <div className="tab-bar">
      {tabs.map((id) => {
        const note = byId.get(id);
        if (!note) return null;
        return (
          <div
            key={id}
            className={id === activeNoteId ? 'tab active' : 'tab'}
            role="tab"
            aria-selected={id === activeNoteId}
            onClick={() => onActivate(id)}
          >
            <Icon name={note.locked ? 'lock' : 'notes'} size={12} />
            <span className="tab-t" style={note.color ? { color: note.color } : undefined}>
              {note.title || t('Başlıksız')}
            </span>
            <button
              type="button"
              className="tab-x"
              aria-label={t('Sekmeyi kapat')}
              onClick={(e) => {
                e.stopPropagation();
                onClose(id);
              }}
            >
              <Icon name="close" size={12} />
            </button>
          </div>
        );
      })}
    </div>
  );
});
