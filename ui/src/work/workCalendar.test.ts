import { describe, expect, it } from 'vitest';
import type { WorkEntry } from '../store/types';
import {
  dayTotals,
  entriesOfDay,
  heatOpacity,
  manualSeconds,
  manualStart,
  monthCells,
  shiftMonth,
  weekStartKey,
  workTotals,
} from './workCalendar';

const hour = 3600;
const entry = (id: string, date: string, seconds: number, start = 0): WorkEntry => ({ id, date, start, seconds, note: '' });

describe('month grid', () => {
  it('February 2027 starts on a Monday and fills exactly four rows with no leading cells', () => {
    const cells = monthCells({ year: 2027, month: 1 });
    expect(cells).toHaveLength(28);
    expect(cells[0]).toEqual({ date: '2027-02-01', day: 1, inMonth: true });
    expect(cells.every((c) => c.inMonth)).toBe(true);
  });

  it('a month starting on a Sunday leads with the previous six days and ends on a full week', () => {
    const cells = monthCells({ year: 2026, month: 2 });
    expect(cells.slice(0, 7).map((c) => [c.date, c.inMonth])).toEqual([
      ['2026-02-23', false], ['2026-02-24', false], ['2026-02-25', false], ['2026-02-26', false],
      ['2026-02-27', false], ['2026-02-28', false], ['2026-03-01', true],
    ]);
    expect(cells).toHaveLength(42);
    expect(cells.at(-1)).toEqual({ date: '2026-04-05', day: 5, inMonth: false });
  });

  it('carries the year over December and January, in the grid and in navigation', () => {
    expect(monthCells({ year: 2026, month: 11 }).at(-1)!.date).toBe('2027-01-03');
    expect(monthCells({ year: 2027, month: 0 })[0].date).toBe('2026-12-28');
    expect([shiftMonth({ year: 2026, month: 11 }, 1), shiftMonth({ year: 2026, month: 0 }, -1)]).toEqual([
      { year: 2027, month: 0 },
      { year: 2025, month: 11 },
    ]);
  });
});

describe('totals', () => {
  // Wednesday 16 December 2026: the week runs from Monday the 14th to Sunday the 20th.
  const now = new Date(2026, 11, 16, 15, 0);
  const work = [
    entry('a', '2026-12-16', 2 * hour),
    entry('b', '2026-12-14', hour),
    entry('c', '2026-12-20', 30 * 60),
    entry('d', '2026-12-21', hour),
    entry('e', '2026-11-30', 3 * hour),
    entry('f', '2026-11-02', 5 * hour),
  ];

  it('counts today, the week from Monday through Sunday and the shown month', () => {
    expect(weekStartKey(now)).toBe('2026-12-14');
    expect(weekStartKey(new Date(2026, 11, 20))).toBe('2026-12-14');
    const totals = workTotals(work, dayTotals(work), { year: 2026, month: 11 }, now);
    expect(totals).toEqual({ today: 2 * hour, week: 3.5 * hour, month: 4.5 * hour, monthMax: 2 * hour, activeDays: 4 });
  });

  it('viewing last month changes the month figures only', () => {
    const totals = workTotals(work, dayTotals(work), { year: 2026, month: 10 }, now);
    expect(totals).toEqual({ today: 2 * hour, week: 3.5 * hour, month: 8 * hour, monthMax: 5 * hour, activeDays: 2 });
  });

  it.each([
    [8 * hour, 8 * hour, 0.8],
    [2 * hour, 8 * hour, 0.305],
    [10 * hour, 8 * hour, 0.965],
    [11 * hour, 8 * hour, 1],
    [0, 8 * hour, null],
    [hour, 0, null],
  ])('a day of %d s in a month whose fullest day has %d s has heat %s', (total, max, heat) => {
    const got = heatOpacity(total, max);
    if (heat === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(heat, 10);
  });
});

describe('manual entries', () => {
  it.each([
    ['1', '30', 5400],
    ['', '45', 2700],
    ['2', '', 7200],
    ['abc', 'x', 0],
    ['0', '0', 0],
  ])('%j hours and %j minutes give %d s', (hours, minutes, seconds) => {
    expect(manualSeconds(hours, minutes)).toBe(seconds);
  });

  it('start at 09:00 of the chosen day, and a day lists its entries by start, equal starts in stored order', () => {
    expect(new Date(manualStart('2027-03-05'))).toEqual(new Date(2027, 2, 5, 9, 0));
    const nine = manualStart('2026-12-16');
    const work = [entry('m1', '2026-12-16', 60, nine), entry('t', '2026-12-16', 60, nine - 1000), entry('x', '2026-12-15', 60), entry('m2', '2026-12-16', 60, nine)];
    expect(entriesOfDay(work, '2026-12-16').map((e) => e.id)).toEqual(['t', 'm1', 'm2']);
  });
});
