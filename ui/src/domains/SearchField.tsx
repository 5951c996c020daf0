import { memo, type ChangeEvent } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';

// The field keeps its text itself; the screen filters the table within the key's own event, so the frame that
// shows the key shows the table too. Handing the text over after that frame cost WebKitGTK a second frame, which
// it paints only once the first has been through its compositor: five times a frame's time on a busy machine.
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
