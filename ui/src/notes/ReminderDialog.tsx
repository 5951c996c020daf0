// Sets, changes or removes one note's reminder, edited as local date and time.
import { useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { DateField } from '../frame/ui/DateField';
import { Modal } from '../frame/ui/Modal';
import type { Note } from '../store/types';
import { localInputToReminder, reminderToLocalInput } from './reminderTime';

interface ReminderDialogProps {
  note: Note;
  onSet: (reminder: string | null) => void;
  onClose: () => void;
}

export function ReminderDialog({ note, onSet, onClose }: ReminderDialogProps) {
  const t = useTranslate();
  // A stored reminder that is not a moment opens as an empty field; null while the field is partly typed.
  const [value, setValue] = useState<string | null>(() => reminderToLocalInput(note.reminder));
  const hadReminder = Boolean(note.reminder);
  const set = () => {
    // A partly typed moment is named at the field, which the press on "Kur" has just left; the dialog stays.
    if (value === null) return;
    const reminder = localInputToReminder(value);
    if (reminder !== null) onSet(reminder);
    onClose();
  };
  return (
    <Modal title={t('Hatırlatıcı')} icon="bell">
      <p className="modal-sub">
        {t('"{title}" için tarih ve saat seç. Zamanı gelince bildirim alırsın.', { title: note.title || t('Başlıksız') })}
      </p>
      <DateField className="modal-input" withTime autoFocus label={t('Hatırlatıcı')} value={value} onChange={setValue} />
      <div className="modal-actions between">
        {hadReminder ? (
          <button
            type="button"
            className="pill-btn danger-btn"
            onClick={() => {
              onSet(null);
              onClose();
            }}
          >
            {t('Kaldır')}
          </button>
        ) : (
          <span />
        )}
        <div className="ma-right">
          <button type="button" className="pill-btn" onClick={onClose}>
            {t('İptal')}
          </button>
          <button type="button" className="pill-btn primary" onClick={set}>
            {t('Kur')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
