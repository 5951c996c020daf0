import { memo, type ChangeEvent } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';

// The field keeps its text itself; the screen filters the table within the key's own event, so the frame that
// shows the key shows the table too. A table changed only after the key's frame waits in WebKitGTK for a frame of
// its own, which the engine paints well after the first: on a busy machine 100 ms and more after the key.
export const SearchField = memo(function SearchField({ onSearch }: { onSearch: (text: string) => void }) {
  const t = useTranslate();
  const changed = (event: ChangeEvent<HTMLInputElement>) => onSearch(event.currentTarget.value);
  return (
    <label className="filter grow">
      <Icon name="search" size={14} />
      <input defaultValue="" placeholder={t('Domain ara…')} onChange={changed} />
    </label>
  );
});
