import type { Editor } from '@tiptap/core';
import { useMemo, useState } from 'react';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import type { Domain, Note } from '../../store/types';
import { insertLinkText } from './blockActions';
import { firstPick, linkPickerHits } from './noteLinks';
import { textOf } from './noteFields';
import { Popup } from './ToolbarButton';

interface LinkPickerProps {
  editor: Editor;
  openId: string;
  notes: readonly Note[];
  domains: readonly Domain[];
}

export function LinkPicker({ editor, openId, notes, domains }: LinkPickerProps) {
  const t = useTranslate();
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const label = t('İlişkili not ekle');

  const toggle = () => {
    setOpen(!open);
    setQuery('');
  };
  const close = () => {
    setOpen(false);
    setQuery('');
  };
  const pick = (text: string) => {
    insertLinkText(editor, text);
    close();
  };

  return (
    <div className="tb-block">
      <button
        type="button"
        className={open ? 'tb tb-btn on' : 'tb tb-btn'}
        data-tooltip={label}
        aria-label={label}
        onMouseDown={(event) => event.preventDefault()}
        onClick={toggle}
      >
        <span className="tb-txt wl">[[ ]]</span>
      </button>
      {open && (
        <Popup className="link-menu" onClose={close}>
          <LinkList openId={openId} notes={notes} domains={domains} query={query} onQuery={setQuery} onPick={pick} onClose={close} />
        </Popup>
      )}
    </div>
  );
}

interface LinkListProps {
  openId: string;
  notes: readonly Note[];
  domains: readonly Domain[];
  query: string;
  onQuery: (query: string) => void;
  onPick: (text: string) => void;
  onClose: () => void;
}

function LinkList({ openId, notes, domains, query, onQuery, onPick, onClose }: LinkListProps) {
  const t = useTranslate();
  const hits = useMemo(() => linkPickerHits(notes, domains, openId, query), [notes, domains, openId, query]);
  const empty = hits.notes.length === 0 && hits.domains.length === 0;

  return (
    <>
      <input
        className="link-search"
        autoFocus
        value={query}
        placeholder={t('Not veya domain ara…')}
        onChange={(event) => onQuery(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            onClose();
          } else if (event.key === 'Enter') {
            event.preventDefault();
            const first = firstPick(hits);
            if (first !== null) onPick(first);
          }
        }}
      />
      <div className="link-list">
        {empty && <div className="link-empty">{t('Eşleşme yok.')}</div>}
        {hits.notes.length > 0 && <div className="link-sec">{t('Notlar')}</div>}
        {hits.notes.map((note) => (
          <button
            key={note.id}
            type="button"
            className="link-item"
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => onPick(textOf(note.title))}
          >
            <Icon name="notes" size={14} /> {textOf(note.title)}
          </button>
        ))}
        {hits.domains.length > 0 && <div className="link-sec">{t('Domainler')}</div>}
        {hits.domains.map((domain) => (
          <button
            key={domain.id}
            type="button"
            className="link-item"
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => onPick(textOf(domain.name))}
          >
            <Icon name="globe" size={14} /> {textOf(domain.name)}
          </button>
        ))}
      </div>
    </>
  );
}
