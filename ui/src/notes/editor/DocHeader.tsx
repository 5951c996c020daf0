// The title field and the tag row above the body.
import { useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { tagsAfterCommit, tagsWithout } from './noteFields';

interface TitleFieldProps {
  title: string;
  color: string | null;
  autoFocus: boolean;
  onTitle: (title: string) => void;
  onEnter: () => void;
}

export function TitleField({ title, color, autoFocus, onTitle, onEnter }: TitleFieldProps) {
  const t = useTranslate();
  const field = useRef<HTMLInputElement>(null);
  // The caret after what is already there: the field may take over a title typed while the editor loaded.
  useLayoutEffect(() => {
    const input = field.current;
    if (!autoFocus || !input) return;
    input.focus();
    input.setSelectionRange(input.value.length, input.value.length);
    // Only on mounting.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return (
    <input
      ref={field}
      className="doc-title"
      value={title}
      placeholder={t('Başlıksız')}
      style={color ? { color } : undefined}
      onChange={(event) => onTitle(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          onEnter();
        }
      }}
    />
  );
}

interface TagRowProps {
  tags: readonly string[];
  onTags: (tags: string[]) => void;
}

export function TagRow({ tags, onTags }: TagRowProps) {
  const t = useTranslate();
  // null: no tag being typed.
  const [typed, setTyped] = useState<string | null>(null);
  // Set once Enter or Escape has ended the text, so the blur of the field going away adds nothing.
  const ended = useRef(false);

  const start = () => {
    ended.current = false;
    setTyped('');
  };
  const end = () => {
    ended.current = true;
    setTyped(null);
  };
  const commit = (text: string) => {
    if (ended.current) return;
    const next = tagsAfterCommit(tags, text);
    if (next) onTags(next);
    end();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      commit(event.currentTarget.value);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      end();
    }
  };

  return (
    <div className="tags">
      {tags.map((tag, i) => (
        <button key={`${i}:${tag}`} type="button" className="tag" onClick={() => onTags(tagsWithout(tags, tag))}>
          # {tag} <span className="tag-x">×</span>
        </button>
      ))}
      {typed === null ? (
        <button type="button" className="tag add-tag" onClick={start}>
          {t('+ etiket')}
        </button>
      ) : (
        <input
          className="tag-input"
          autoFocus
          value={typed}
          placeholder={t('etiket')}
          onChange={(event) => setTyped(event.target.value)}
          onKeyDown={onKeyDown}
          onBlur={(event) => commit(event.currentTarget.value)}
        />
      )}
    </div>
  );
}
