// Days as the records store them: a local calendar day written YYYY-MM-DD.

export const dayMs = 24 * 60 * 60 * 1000;

// A stored day text; the year may have more than four digits.
export const dayTextPattern = /^(\d{4,})-(\d{2})-(\d{2})$/;

// Two digits for the fields of a date or a time of day.
export function pad2(n: number): string {
  return String(n).padStart(2, '0');
}

// The local day of a moment.
export function toDayKey(date: Date | number): string {
  const d = typeof date === 'number' ? new Date(date) : date;
  return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
}
