// Which reminders are due at a check. A key is the note id followed by its reminder text, so a reminder set again
// to another moment fires again.
import type { Note } from '../store/types';
import { reminderMoment } from './reminderTime';

export interface DueReminder {
  key: string;
  note: Note;
}

export function dueReminders(notes: readonly Note[], now: number, fired: ReadonlySet<string>): DueReminder[] {
  const due: DueReminder[] = [];
  for (const note of notes) {
    if (note.deleted || note.archived || !note.reminder) continue;
    // A reminder that is not a moment never falls due.
    const at = reminderMoment(note.reminder);
    if (at === null || at > now) continue;
    const key = note.id + note.reminder;
    if (!fired.has(key)) due.push({ key, note });
  }
  return due;
}
