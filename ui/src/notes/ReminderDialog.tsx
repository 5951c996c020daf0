// Sets, changes or removes one note's reminder, edited as local date and time.
import { useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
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
  // A stored reminder that is not a moment opens as an empty field.
  const [value, setValue] = useState(() => reminderToLocalInput(note.reminder));
  const hadReminder = Boolean(note.reminder);
  const set = () => {
    const reminder = localInputToReminder(value);
    if (reminder !== null) onSet(reminder);
    onClose();
  };
  return (
    <Modal title={t('Hatırlatıcı')} icon="bell">
      <p className="modal-sub">
        {t('"{title}" için tarih ve saat seç. Zamanı gelince bildirim alırsın.', { title: note.title || t('Başlıksız') })}
      </p>
      <input
        className="modal-input"
        type="datetime-local"
        autoFocus
        aria-label={t('Hatırlatıcı')}
        value={value}
        onChange={(e) => setValue(e.target.value)}
      />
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
