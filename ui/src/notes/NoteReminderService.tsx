// Shows a system notification for every due reminder while the app is unlocked, and clears the reminder once the
// platform has shown it. A notice that fails, or is not reported shown in time, leaves the reminder set, so a later
// check tries again with a new one.
import { useEffect, useRef } from 'react';
import { translate } from '../frame/i18n/translate';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import { dueReminders } from './reminderCheck';
import { askNoticePermission, noticePermission, showNotice } from '../desktop/systemNotice';

const reminderCheckMs = 20_000;

export function NoteReminderService() {
  const notes = useStoreValue((s) => s.notes);
  const { updateNote } = useStoreOps();
  // Refreshed on every render: the timer reads the current notes without being restarted.
  const notesRef = useRef(notes);
  notesRef.current = notes;
  const updateRef = useRef(updateNote);
  updateRef.current = updateNote;

  useEffect(() => {
    const fired = new Set<string>();
    let running = true;
    if (noticePermission() === 'default') askNoticePermission();

    const check = () => {
      if (noticePermission() !== 'granted') return;
      for (const { key, note } of dueReminders(notesRef.current, Date.now(), fired)) {
        fired.add(key);
        const reminder = note.reminder;
        void showNotice(translate('Hatırlatıcı — Velora CRM'), note.title || translate('Not')).then((shown) => {
          if (!running) return;
          if (!shown) {
            fired.delete(key);
            return;
          }
          // Cleared only while the note still holds the reminder that was shown.
          const current = notesRef.current.find((n) => n.id === note.id);
          if (current && current.reminder === reminder) updateRef.current(note.id, { reminder: null });
        });
      }
    };

    check();
    const timer = window.setInterval(check, reminderCheckMs);
    return () => {
      running = false;
      window.clearInterval(timer);
    };
  }, []);

  return null;
}
