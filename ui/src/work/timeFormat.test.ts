import { afterEach, describe, expect, it } from 'vitest';
import { applyLang } from '../frame/i18n/translate';
import { formatClock, formatDuration, formatTimeOfDay } from './timeFormat';

describe('time texts', () => {
  afterEach(() => applyLang('tr'));

  it.each([
    [0, '00:00:00'],
    [59.9, '00:00:59'],
    [3661, '01:01:01'],
    [360_000, '100:00:00'],
    [-5, '00:00:00'],
    [Number.NaN, '00:00:00'],
  ])('formatClock(%d) is %s', (seconds, text) => {
    expect(formatClock(seconds)).toBe(text);
  });

  it.each([
    [0, '0sn', '0s'],
    [59.4, '59sn', '59s'],
    [59.6, '60sn', '60s'],
    [90, '2dk', '2m'],
    [3599, '1sa', '1h'],
    [3600, '1sa', '1h'],
    [5430, '1sa 31dk', '1h 31m'],
    [5400, '1sa 30dk', '1h 30m'],
    [36_000, '10sa', '10h'],
  ])('formatDuration(%d) is %s / %s', (seconds, turkish, english) => {
    applyLang('tr');
    expect(formatDuration(seconds)).toBe(turkish);
    applyLang('en');
    expect(formatDuration(seconds)).toBe(english);
  });

  it('writes the time of day as 24-hour Turkish hours and minutes in both languages', () => {
    const at = new Date(2026, 11, 14, 9, 5).getTime();
    expect(formatTimeOfDay(at)).toBe('09:05');
    applyLang('en');
    expect(formatTimeOfDay(new Date(2026, 11, 14, 23, 59).getTime())).toBe('23:59');
  });
});
