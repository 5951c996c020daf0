import { useEffect, useMemo, useRef, useState } from 'react';
import { useStore } from '../../store/StoreProvider';
import { useTranslate } from '../i18n/LanguageProvider';
import { Icon } from '../ui/Icon';
import { searchEverything } from './searchEverything';
import { textOf } from '../../vault/vaultRecord';
import './search.css';

// Closing waits this long after the field loses the focus, so that a click on a result lands first.
export const searchBlurCloseMs = 160;

export function GlobalSearch() {
  const t = useTranslate();
  const { notes, domains, openNote, setScreen } = useStore();
  const [typed, setTyped] = useState('');
  const [open, setOpen] = useState(false);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const untitled = t('Başlıksız');
  const results = useMemo(() => searchEverything(notes, domains, typed, untitled), [notes, domains, typed, untitled]);

  useEffect(
    () => () => {
      if (closeTimer.current) clearTimeout(closeTimer.current);
    },
    [],
  );

  const show = () => {
    if (closeTimer.current) clearTimeout(closeTimer.current);
    closeTimer.current = null;
    setOpen(true);
  };
  const finish = () => {
    setTyped('');
    setOpen(false);
  };
  // Keeps the field's focus when a result is pressed.
  const keepFocus = (event: { preventDefault: () => void }) => event.preventDefault();

  const none = results.notes.length === 0 && results.domains.length === 0;
  return (
    <div className="cmdk-wrap">
      <div className="cmdk">
        <Icon name="search" size={14} />
        <input
          value={typed}
          placeholder={t('Her şeyde ara…')}
          aria-label={t('Her şeyde ara…')}
          onChange={(event) => {
            setTyped(event.target.value);
            show();
          }}
          onFocus={show}
          onBlur={() => {
            if (closeTimer.current) clearTimeout(closeTimer.current);
            closeTimer.current = setTimeout(() => {
              closeTimer.current = null;
              setOpen(false);
            }, searchBlurCloseMs);
          }}
        />
        <span className="cmdk-kbd">⌘K</span>
      </div>
      {open && typed.trim() !== '' && (
        <div className="cmdk-results">
          {none && <div className="cmdk-empty">{t('Sonuç yok.')}</div>}
          {results.notes.length > 0 && <div className="cmdk-sec">{t('Notlar')}</div>}
          {results.notes.map((hit) => (
            <button
              type="button"
              key={hit.id}
              className="cmdk-item"
              onMouseDown={keepFocus}
              onClick={() => {
                openNote(hit.id);
                finish();
              }}
            >
              <Icon name="notes" size={14} />
              <span className="cmdk-body">
                <span className="cmdk-t">{hit.title}</span>
                {hit.snip && <span className="cmdk-snip">{hit.snip}</span>}
              </span>
            </button>
          ))}
          {results.domains.length > 0 && <div className="cmdk-sec">{t('Domainler')}</div>}
          {results.domains.map((domain) => (
            <button
              type="button"
              key={domain.id}
              className="cmdk-item"
              onMouseDown={keepFocus}
              onClick={() => {
                setScreen('crm');
                finish();
              }}
            >
              <Icon name="globe" size={14} />
              <span className="cmdk-body">
                <span className="cmdk-t">{textOf(domain.name)}</span>
              </span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
