import { useMemo } from 'react';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import type { Note } from '../../store/types';
import { outLinksOf } from './noteLinks';
import { textOf } from './noteFields';

interface BacklinksPanelProps {
  backlinks: readonly Note[];
  bodyHtml: string;
  onOpen: (title: string) => void;
}

export function BacklinksPanel({ backlinks, bodyHtml, onOpen }: BacklinksPanelProps) {
  const t = useTranslate();
  const outLinks = useMemo(() => outLinksOf(bodyHtml), [bodyHtml]);
  return (
    <aside className="backlinks">
      <div className="bl-help">
        {t('Bir notta')} <b>{t('[[Not Adı]]')}</b> {t('yazınca iki not birbirine bağlanır.')}
      </div>
      <div className="bl-title">
        <Icon name="corner-up-left" size={13} />
        {t('Bu nota bağlanan notlar')}
        <span className="bl-count">{backlinks.length}</span>
      </div>
      {backlinks.length === 0 && <div className="bl-empty">{t('Bu notu işaret eden başka not yok.')}</div>}
      {backlinks.map((note) => (
        <button key={note.id} type="button" className="bl-card" onClick={() => onOpen(textOf(note.title))}>
          <span className="bl-card-title">{textOf(note.title) || t('Başlıksız')}</span>
          {note.locked && <Icon name="lock" size={11} />}
        </button>
      ))}
      {outLinks.length > 0 && (
        <>
          <div className="bl-title bl-out">
            <Icon name="arrow-right" size={13} />
            {t('Bu nottan çıkan bağlantılar')}
          </div>
          <div className="out-links">
            {outLinks.map((title) => (
              <button key={title} type="button" className="wikilink" onClick={() => onOpen(title)}>
                {title}
              </button>
            ))}
          </div>
        </>
      )}
    </aside>
  );
}
