// A date, or a date and time to the minute, as the app's date field edits it: parts typed in the order day,
// month, year, hour, minute, each a few digits. The field's value is the stored form, "YYYY-MM-DD" or
// "YYYY-MM-DDTHH:MM": present only when every part is typed and the parts name a real day and time.
export type PartName = 'day' | 'month' | 'year' | 'hour' | 'minute';
export type DateParts = Readonly<Record<PartName, string>>;

interface PartRule {
  size: number;
  min: number;
  max: number;
}

const rules: Readonly<Record<PartName, PartRule>> = {
  day: { size: 2, min: 1, max: 31 },
  month: { size: 2, min: 1, max: 12 },
  year: { size: 4, min: 1, max: 9999 },
  hour: { size: 2, min: 0, max: 23 },
  minute: { size: 2, min: 0, max: 59 },
};

const dateNames: readonly PartName[] = ['day', 'month', 'year'];
const dateTimeNames: readonly PartName[] = ['day', 'month', 'year', 'hour', 'minute'];

export function partNames(withTime: boolean): readonly PartName[] {
  return withTime ? dateTimeNames : dateNames;
}

export function partSize(name: PartName): number {
  return rules[name].size;
}

export const noParts: DateParts = { day: '', month: '', year: '', hour: '', minute: '' };

const storedForm = /^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}))?$/;
// As a person writes it: 31.01.2025, 31/01/2025 or 31-01-2025, with an optional time 09:30.
const writtenForm = /^(\d{1,2})[./-](\d{1,2})[./-](\d{4})(?:[ T,]+(\d{1,2})[:.](\d{2}))?$/;

function pad(text: string, size: number): string {
  return text.padStart(size, '0');
}

// The parts of a stored value; a value that is not one, or lacks the time the field asks for, gives no parts.
export function partsOf(value: string, withTime: boolean): DateParts {
  const m = storedForm.exec(value);
  if (!m || (withTime && m[4] === undefined)) return noParts;
  return { day: m[3], month: m[2], year: m[1], hour: withTime ? m[4] : '', minute: withTime ? m[5] : '' };
}

// The parts of a pasted text, in the stored form or as written; null when it is neither.
export function partsFromText(text: string, withTime: boolean): DateParts | null {
  const trimmed = text.trim();
  const stored = storedForm.exec(trimmed);
  if (stored) {
    const hasTime = withTime && stored[4] !== undefined;
    return { day: stored[3], month: stored[2], year: stored[1], hour: hasTime ? stored[4] : '', minute: hasTime ? stored[5] : '' };
  }
  const m = writtenForm.exec(trimmed);
  if (!m) return null;
  const hasTime = withTime && m[4] !== undefined;
  return { day: pad(m[1], 2), month: pad(m[2], 2), year: m[3], hour: hasTime ? pad(m[4], 2) : '', minute: hasTime ? m[5] : '' };
}

function daysInMonth(year: number, month: number): number {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

// Every part typed to its full length, whether or not they name a real moment.
export function allTyped(parts: DateParts, withTime: boolean): boolean {
  return partNames(withTime).every((name) => parts[name].length === rules[name].size);
}

// False once the typed parts can no longer become a real moment, whatever is typed into the rest: a part out of
// its range, or a whole day the month lacks (31.02).
export function canStillBe(parts: DateParts, withTime: boolean): boolean {
  for (const name of partNames(withTime)) {
    const rule = rules[name];
    if (parts[name].length === rule.size && (Number(parts[name]) < rule.min || Number(parts[name]) > rule.max)) return false;
  }
  if (!allTyped(parts, false)) return true;
  return Number(parts.day) <= daysInMonth(Number(parts.year), Number(parts.month));
}

// The stored form of the parts; "" when no part is typed; null when some are missing or they name no real moment
// (31.02, 24:00).
export function valueOf(parts: DateParts, withTime: boolean): string | null {
  const names = partNames(withTime);
  if (names.every((name) => parts[name] === '')) return '';
  if (!allTyped(parts, withTime) || !canStillBe(parts, withTime)) return null;
  const day = `${parts.year}-${parts.month}-${parts.day}`;
  return withTime ? `${day}T${parts.hour}:${parts.minute}` : day;
}

// A digit typed into a part: the part's new text, and whether it is full so the typing moves on to the next part.
// A full part starts again; a first digit no second one can follow within the part's range is the whole part
// ("4" in the day is "04").
export function typeDigit(name: PartName, text: string, digit: string): { text: string; full: boolean } {
  const rule = rules[name];
  const next = text.length >= rule.size ? digit : text + digit;
  if (next.length === 1 && rule.size === 2 && Number(next) * 10 > rule.max) return { text: `0${next}`, full: true };
  return { text: next, full: next.length === rule.size };
}

// A part left with one digit reads as that number ("3" in the day is "03"), unless the number is below the part's
// range.
export function finishPart(name: PartName, text: string): string {
  const rule = rules[name];
  if (text.length === 1 && rule.size === 2 && Number(text) >= rule.min) return pad(text, 2);
  return text;
}
