import { partsOf, valueOf, type DateParts } from './dateParts';

const parts = (day: string, month: string, year: string, hour = '', minute = ''): DateParts => ({ day, month, year, hour, minute });

describe('the value of date parts', () => {
  it.each<[string, DateParts, boolean, string | null]>([
    ['none typed', parts('', '', ''), false, ''],
    ['a whole date', parts('30', '04', '2025'), false, '2025-04-30'],
    ['31 April', parts('31', '04', '2025'), false, null],
    ['31 June', parts('31', '06', '2025'), false, null],
    ['31 September', parts('31', '09', '2025'), false, null],
    ['31 November', parts('31', '11', '2025'), false, null],
    ['31 December', parts('31', '12', '2025'), false, '2025-12-31'],
    ['29 February 1900, no leap year', parts('29', '02', '1900'), false, null],
    ['29 February 2000, a leap year', parts('29', '02', '2000'), false, '2000-02-29'],
    ['day 00', parts('00', '01', '2025'), false, null],
    ['month 13', parts('01', '13', '2025'), false, null],
    ['year 0000', parts('01', '01', '0000'), false, null],
    ['a two-digit year', parts('01', '01', '25'), false, null],
    ['midnight', parts('01', '01', '2025', '00', '00'), true, '2025-01-01T00:00'],
    ['24:00', parts('01', '01', '2025', '24', '00'), true, null],
    ['a minute of 60', parts('01', '01', '2025', '23', '60'), true, null],
    ['a date without its time', parts('01', '01', '2025'), true, null],
    ['a time without its date', parts('', '', '', '09', '30'), true, null],
  ])('%s', (_name, typed, withTime, value) => {
    expect(valueOf(typed, withTime)).toBe(value);
  });

  it('takes a stored day the month lacks as it stands, never as the next month\'s first', () => {
    const read = partsOf('2025-11-31', false);
    expect(read).toEqual(parts('31', '11', '2025'));
    expect(valueOf(read, false)).toBeNull();
  });

  it.each([
    ['2025-01-31', false, parts('31', '01', '2025')],
    ['2025-01-31T09:30', true, parts('31', '01', '2025', '09', '30')],
    ['2025-01-31', true, parts('', '', '')],
    ['31.01.2025', false, parts('', '', '')],
    ['', false, parts('', '', '')],
  ])('reads the stored %s', (value, withTime, expected) => {
    expect(partsOf(value, withTime)).toEqual(expected);
  });
});
