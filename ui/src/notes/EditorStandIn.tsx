// Takes the editor's place until the rich-text editor lands: the same properties, a title field and a plain body.
import { useRef, useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import type { Note } from '../store/types';
import { useStoreOps } from '../store/StoreProvider';

export interface NoteEditorProps {
  note: Note;
  initialBody: string;
  onBody: (html: string) => void;
  showLinks: boolean;
  onToggleLinks: () => void;
  onLock: () => void;
  onDelete: () => void;
}

export function NoteEditor({ note, initialBody, onBody, onLock, onDelete }: NoteEditorProps) {
  const t = useTranslate();
  const { updateNote } = useStoreOps();
  const [body, setBody] = useState(initialBody);
  const onBodyRef = useRef(onBody);
  onBodyRef.current = onBody;
  return (
    <div className="editor-standin">
      <div className="editor-toolbar">
        <span className="spacer" />
        <button type="button" className="tb-btn" aria-label={t('Notu kilitle')} onClick={onLock}>
          <Icon name="lock" size={15} />
        </button>
        <button type="button" className="tb-btn" aria-label={t('Çöp kutusuna at')} onClick={onDelete}>
          <Icon name="trash" size={15} />
        </button>
      </div>
      <div className="editor-wrap">
        <div className="editor">
          <div className="doc">
            <input
              className="doc-title"
              placeholder={t('Başlıksız')}
              value={note.title}
              style={note.color ? { color: note.color } : undefined}
              onChange={(e) => updateNote(note.id, { title: e.target.value })}
            />
            <textarea
              className="doc-body"
              placeholder={t('Not yazmaya başla…')}
              value={body}
              onChange={(e) => {
                setBody(e.target.value);
                onBodyRef.current(e.target.value);
              }}
            />
          </div>
        </div>
      </div>
    </div>
  );
}
