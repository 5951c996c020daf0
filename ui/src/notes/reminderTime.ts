// A reminder is stored as an ISO text in UTC and edited as local date and time to the minute. The local fields
// come from the offset in force at the reminder's own moment, so a reminder across a daylight-saving change shows
// and fires at the time that was typed.

// The moment of a stored reminder, or null when it does not read as one.
export function reminderMoment(reminder: unknown): number | null {
  if (typeof reminder !== 'string' || reminder === '') return null;
  const ms = Date.parse(reminder);
  return Number.isFinite(ms) ? ms : null;
}

const pad = (n: number, width = 2) => String(n).padStart(width, '0');

// "YYYY-MM-DDTHH:MM" in local time, or "" for a reminder that is not a moment.
export function reminderToLocalInput(reminder: unknown): string {
  const ms = reminderMoment(reminder);
  if (ms === null) return '';
  const d = new Date(ms);
  return `${pad(d.getFullYear(), 4)}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

const localInput = /^(\d{4,})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/;

// The ISO text of a local "YYYY-MM-DDTHH:MM", or null when the text is not one.
export function localInputToReminder(value: string): string | null {
  const m = localInput.exec(value);
  if (!m) return null;
  // setFullYear keeps years below 100 as typed instead of mapping them to the 1900s.
  const d = new Date(2000, 0, 1);
  d.setFullYear(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  d.setHours(Number(m[4]), Number(m[5]), 0, 0);
  return Number.isFinite(d.getTime()) ? d.toISOString() : null;
}
