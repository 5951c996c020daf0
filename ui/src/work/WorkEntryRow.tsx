import { useTranslate } from '../frame/i18n/LanguageProvider';
import { useConfirm } from '../frame/ui/ConfirmProvider';
import { Icon } from '../frame/ui/Icon';
import type { WorkEntry } from '../store/types';
import { formatDuration, formatTimeOfDay } from './timeFormat';
import { entrySeconds, entryStart } from './workCalendar';

// One saved entry in the stopwatch dialog's and the day dialog's lists; deleting asks first.
export function WorkEntryRow({ entry, className, onDelete }: { entry: WorkEntry; className: string; onDelete: (id: string) => void }) {
  const t = useTranslate();
  const confirm = useConfirm();
  const duration = formatDuration(entrySeconds(entry));
  const start = entryStart(entry);
  const remove = async () => {
    if (await confirm({ title: t('Kaydı sil'), message: t('{dur} kaydı silinsin mi?', { dur: duration }) })) onDelete(entry.id);
  };
  return (
    <div className={className}>
      <span className="wk-time">{start === null ? '—' : formatTimeOfDay(start)}</span>
      <span className="wk-label">{entry.note || '—'}</span>
      <span className="wk-dur">{duration}</span>
      <button type="button" className="row-del" aria-label={t('Sil')} onClick={() => void remove()}>
        <Icon name="trash" size={12} />
      </button>
    </div>
  );
}
