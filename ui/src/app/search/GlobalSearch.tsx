import { useEffect, useMemo, useRef, useState } from 'react';
import { useStoreOps, useStoreValue } from '../../store/StoreProvider';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import { searchEverything } from './searchEverything';
import { useSearchTexts } from './SearchTextsProvider';
import { textOf } from '../../vault/vaultRecord';
import './search.css';

// Closing waits this long after the field loses the focus, so that a click on a result lands first.
export const searchBlurCloseMs = 160;

// The title bar's search field; Command/Control+K focuses the first input inside `.cmdk`.
export function GlobalSearch() {
  const t = useTranslate();
  const notes = useStoreValue((s) => s.notes);
  const domains = useStoreValue((s) => s.domains);
  const { openNote, setScreen } = useStoreOps();
  const [typed, setTyped] = useState('');
  const [open, setOpen] = useState(false);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const untitled = t('Başlıksız');
  const texts = useSearchTexts(notes);
  const results = useMemo(
    () => searchEverything(notes, domains, typed, untitled, texts),
    [notes, domains, typed, untitled, texts],
  );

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
        <span className="cmdk-kbd">Ctrl K</span>
      </div>
      {open && typed.trim() !== '' && (
        <div className="cmdk-results">
          {none && <div className="cmdk-empty">{t('Sonuç yok.')}</div>}
          {results.notes.length > 0 && <div className="cmdk-sec">{t('Notlar')}</div>}
          {results.notes.map((hit) => (
            <ResultItem
              key={hit.id}
              icon="notes"
              title={hit.title}
              snip={hit.snip}
              onChoose={() => {
                openNote(hit.id);
                finish();
              }}
            />
          ))}
          {results.domains.length > 0 && <div className="cmdk-sec">{t('Domainler')}</div>}
          {results.domains.map((domain) => (
            <ResultItem
              key={domain.id}
              icon="globe"
              title={textOf(domain.name)}
              onChoose={() => {
                setScreen('crm');
                finish();
              }}
            />
          ))}
        </div>
      )}
    </div>
  );
}

function ResultItem(props: { icon: string; title: string; snip?: string; onChoose: () => void }) {
  return (
    // The press's default is prevented so the field keeps the focus and the click lands before its blur.
    <button type="button" className="cmdk-item" onMouseDown={(e) => e.preventDefault()} onClick={props.onChoose}>
      <Icon name={props.icon} size={14} />
      <span className="cmdk-body">
        <span className="cmdk-t">{props.title}</span>
        {props.snip && <span className="cmdk-snip">{props.snip}</span>}
      </span>
    </button>
  );
}
