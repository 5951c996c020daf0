import { memo, useEffect, useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { afterNextPaint } from './afterPaint';

// The search field keeps its own text, so a key press draws the field alone; the screen hears of the new text once
// the frame showing it is painted. Texts that follow each other faster than frames reach it once, the last one.
export const SearchField = memo(function SearchField({ onSearch }: { onSearch: (text: string) => void }) {
  const t = useTranslate();
  const [text, setText] = useState('');
  useEffect(() => afterNextPaint(() => onSearch(text)), [text, onSearch]);
  return (
    <label className="filter grow">
      <Icon name="search" size={14} />
      <input value={text} placeholder={t('Domain ara…')} onChange={(event) => setText(event.target.value)} />
    </label>
  );
});
