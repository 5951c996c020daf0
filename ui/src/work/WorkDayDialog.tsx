import { useState, type FormEvent } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { Modal } from '../frame/ui/Modal';
import type { WorkEntry } from '../store/types';
import { formatDuration } from './timeFormat';
import { entrySeconds, formatLongDate, manualSeconds } from './workCalendar';
import { WorkEntryRow } from './WorkEntryRow';

export interface WorkDayDialogProps {
  date: string;
  entries: readonly WorkEntry[];
  onClose: () => void;
  onAdd: (seconds: number, note: string) => void;
  onDelete: (id: string) => void;
}

// One day's entries, with deletion and an entry made by hand; adding leaves the dialog open for the next one.
export function WorkDayDialog({ date, entries, onClose, onAdd, onDelete }: WorkDayDialogProps) {
  const t = useTranslate();
  const [hours, setHours] = useState('');
  const [minutes, setMinutes] = useState('');
  const [note, setNote] = useState('');
  const total = entries.reduce((sum, e) => sum + entrySeconds(e), 0);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const seconds = manualSeconds(hours, minutes);
    if (seconds <= 0) return;
    onAdd(seconds, note.trim());
    setHours('');
    setMinutes('');
    setNote('');
  };

  return (
    <Modal title={formatLongDate(date)} icon="count" className="wide spaced-title wk-day-dialog" onClose={onClose}>
      <div className="wk-day-total">
        <span>{t('Toplam')}</span>
        <span className="wk-day-total-val">{total > 0 ? formatDuration(total) : '—'}</span>
      </div>
      <div className="day-events">
        {entries.length === 0 ? (
          <div className="today-empty">{t('Bu gün için kayıt yok. Aşağıdan elle ekleyebilirsin.')}</div>
        ) : (
          entries.map((entry) => <WorkEntryRow key={entry.id} entry={entry} className="day-ev" onDelete={onDelete} />)
        )}
      </div>
      <form className="wk-add" onSubmit={submit}>
        <input
          className="wk-num"
          type="number"
          min={0}
          step={1}
          value={hours}
          placeholder={t('saat')}
          aria-label={t('Saat')}
          onChange={(e) => setHours(e.target.value)}
        />
        <input
          className="wk-num"
          type="number"
          min={0}
          max={59}
          step={1}
          value={minutes}
          placeholder={t('dk')}
          aria-label={t('Dakika')}
          onChange={(e) => setMinutes(e.target.value)}
        />
        <input
          className="wk-desc"
          value={note}
          placeholder={t('Açıklama (opsiyonel)')}
          aria-label={t('Açıklama')}
          onChange={(e) => setNote(e.target.value)}
        />
        <button type="submit" className="pill-btn primary" aria-label={t('Elle kayıt ekle')} data-tooltip={t('Elle kayıt ekle')}>
          <Icon name="plus" size={14} />
        </button>
      </form>
    </Modal>
  );
}
