import { useEffect, useRef } from 'react';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';

interface FindBarProps {
  text: string;
  onText: (text: string) => void;
  // Changes each time the bar is asked for again: its text is then selected anew.
  selectTick: number;
  onNext: () => void;
  onClose: () => void;
}

export function FindBar({ text, onText, selectTick, onNext, onClose }: FindBarProps) {
  const t = useTranslate();
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, [selectTick]);

  return (
    <div className="find-bar">
      <Icon name="search" size={13} />
      <input
        ref={field}
        value={text}
        placeholder={t('Notta ara…')}
        onChange={(event) => onText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            onNext();
          } else if (event.key === 'Escape') {
            event.preventDefault();
            onClose();
          }
        }}
      />
      <button type="button" className="find-next" aria-label={t('Sonraki')} onClick={onNext}>
        ↵
      </button>
      <button type="button" className="find-close" aria-label={t('Kapat')} onClick={onClose}>
        ×
      </button>
    </div>
  );
}
