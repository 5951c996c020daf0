import { memo, useEffect, useRef, type ChangeEvent } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { afterNextPaint } from './afterPaint';

// The field keeps its text itself (nothing of React draws on a key press, as with a bare input); the screen hears
// of the new text once the frame showing it is painted. Texts that follow each other faster than frames reach it
// once, the last one.
export const SearchField = memo(function SearchField({ onSearch }: { onSearch: (text: string) => void }) {
  const t = useTranslate();
  const pending = useRef<(() => void) | null>(null);
  useEffect(() => () => pending.current?.(), []);
  const changed = (event: ChangeEvent<HTMLInputElement>) => {
    const text = event.currentTarget.value;
    pending.current?.();
    pending.current = afterNextPaint(() => {
      pending.current = null;
      onSearch(text);
    });
  };
  return (
    <label className="filter grow">
      <Icon name="search" size={14} />
      <input defaultValue="" placeholder={t('Domain ara…')} onChange={changed} />
    </label>
  );
});
