// The work calendar's decisions: the month grid, the totals, the heat of a day and the manual entry's length.
import { pad2, toDayKey } from '../base/dayText';
import type { WorkEntry } from '../store/types';

// Dictionary keys: shown through translate.
export const monthNames = [
  'Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran', 'Temmuz', 'Ağustos', 'Eylül', 'Ekim', 'Kasım', 'Aralık',
] as const;
export const weekdayNames = ['Pzt', 'Sal', 'Çar', 'Per', 'Cum', 'Cmt', 'Paz'] as const;

export interface ShownMonth {
  year: number;
  // Counted from 0.
  month: number;
}

export interface CalendarCell {
  date: string;
  day: number;
  inMonth: boolean;
}

export function dayKey(year: number, month: number, day: number): string {
  return `${year}-${pad2(month + 1)}-${pad2(day)}`;
}

// Monday of the date's week (Sunday belongs to the week before it).
export function weekStartKey(date: Date): string {
  const back = (date.getDay() + 6) % 7;
  return toDayKey(new Date(date.getFullYear(), date.getMonth(), date.getDate() - back));
}

export function monthOf(date: Date): ShownMonth {
  return { year: date.getFullYear(), month: date.getMonth() };
}

export function shiftMonth({ year, month }: ShownMonth, by: number): ShownMonth {
  const total = year * 12 + month + by;
  return { year: Math.floor(total / 12), month: ((total % 12) + 12) % 12 };
}

export function monthPrefix({ year, month }: ShownMonth): string {
  return `${year}-${pad2(month + 1)}`;
}

// Whole weeks from Monday: the previous month's tail, the month, and the next month's head.
export function monthCells({ year, month }: ShownMonth): CalendarCell[] {
  const lead = (new Date(year, month, 1).getDay() + 6) % 7;
  const length = new Date(year, month + 1, 0).getDate();
  const cells: CalendarCell[] = [];
  for (let i = lead; i > 0; i--) {
    const d = new Date(year, month, 1 - i);
    cells.push({ date: toDayKey(d), day: d.getDate(), inMonth: false });
  }
  for (let day = 1; day <= length; day++) cells.push({ date: dayKey(year, month, day), day, inMonth: true });
  for (let day = 1; cells.length % 7 !== 0; day++) {
    const d = new Date(year, month + 1, day);
    cells.push({ date: toDayKey(d), day, inMonth: false });
  }
  return cells;
}

// A stored entry may lack its day or its length (absent or null): it then counts on no day and for nothing.
export function entryDay(entry: WorkEntry): string {
  return typeof entry.date === 'string' ? entry.date : '';
}

export function entrySeconds(entry: WorkEntry): number {
  return typeof entry.seconds === 'number' && Number.isFinite(entry.seconds) ? entry.seconds : 0;
}

// The start as a time the calendar can show; null for one that is no number or outside the calendar's range.
export function entryStart(entry: WorkEntry): number | null {
  return typeof entry.start === 'number' && Math.abs(entry.start) <= 8.64e15 ? entry.start : null;
}

export function dayTotals(work: readonly WorkEntry[]): Map<string, number> {
  const totals = new Map<string, number>();
  for (const entry of work) {
    const day = entryDay(entry);
    if (day !== '') totals.set(day, (totals.get(day) ?? 0) + entrySeconds(entry));
  }
  return totals;
}

export interface WorkTotals {
  today: number;
  week: number;
  month: number;
  monthMax: number;
  activeDays: number;
}

// Only saved entries count: the running stopwatch is not part of any total here.
export function workTotals(work: readonly WorkEntry[], totals: ReadonlyMap<string, number>, shown: ShownMonth, now: Date): WorkTotals {
  const today = toDayKey(now);
  const weekStart = weekStartKey(now);
  const weekEnd = toDayKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7) + 6));
  const prefix = `${monthPrefix(shown)}-`;
  const result: WorkTotals = { today: 0, week: 0, month: 0, monthMax: 0, activeDays: 0 };
  for (const entry of work) {
    const day = entryDay(entry);
    const seconds = entrySeconds(entry);
    if (day === today) result.today += seconds;
    if (day >= weekStart && day <= weekEnd) result.week += seconds;
    if (day.startsWith(prefix)) result.month += seconds;
  }
  for (const [date, total] of totals) {
    if (!date.startsWith(prefix) || total <= 0) continue;
    result.activeDays += 1;
    result.monthMax = Math.max(result.monthMax, total);
  }
  return result;
}

// Opacity of a day's heat layer, or null for none. A day outside the month may outdo the month's maximum: capped.
export function heatOpacity(total: number, monthMax: number): number | null {
  if (total <= 0 || monthMax <= 0) return null;
  return Math.min(1, 0.14 + (0.66 * total) / monthMax);
}

// Empty or non-numeric fields count as 0.
export function manualSeconds(hours: string, minutes: string): number {
  const number = (text: string) => {
    const n = Number(text);
    return text.trim() !== '' && Number.isFinite(n) ? n : 0;
  };
  return number(hours) * 3600 + number(minutes) * 60;
}

// Every manual entry of a day starts at 09:00 local time of that day.
export function manualStart(date: string): number {
  const [y, m, d] = date.split('-').map(Number);
  return new Date(y, m - 1, d, 9, 0).getTime();
}

// A day's entries by start time; equal starts keep their order in the collection.
export function entriesOfDay(work: readonly WorkEntry[], date: string): WorkEntry[] {
  return work.filter((e) => e.date === date).sort((a, b) => (entryStart(a) ?? 0) - (entryStart(b) ?? 0));
}

const longDate = new Intl.DateTimeFormat('tr-TR', { day: 'numeric', month: 'long', year: 'numeric', weekday: 'long' });

// "14 Aralık 2026 Pazartesi", in either interface language.
export function formatLongDate(date: string): string {
  const [y, m, d] = date.split('-').map(Number);
  return longDate.format(new Date(y, m - 1, d));
}
