import { describe, expect, it } from 'vitest';
import { amountFieldText, isAmountStart, readAmountText } from './amountText';

describe('readAmountText', () => {
  it.each<[string, number | null]>([
    ['12,50', 12.5],
    ['12.50', 12.5],
    ['12', 12],
    ['  7,25 ', 7.25],
    ['-5', -5],
    [',5', 0.5],
    ['12,', 12],
    ['', 0],
    ['   ', 0],
    ['abc', null],
    ['12,5x', null],
    ['1.250,50', null],
    // A dot before exactly three digits may be Turkish grouping: refused, unless the digits before it rule that out.
    ['1.250', null],
    ['12.500', null],
    ['-1.250', null],
    ['999.999', null],
    ['0.125', 0.125],
    ['.125', 0.125],
    ['1234.567', 1234.567],
    ['1.2500', 1.25],
    ['1.25', 1.25],
    ['1,250', 1.25],
    ['12,5', 12.5],
    ['1,2,3', null],
    ['12 50', null],
    ['1e3', null],
    ['-', null],
    [',', null],
    ['Infinity', null],
  ])('%j reads %s', (text, amount) => {
    expect(readAmountText(text)).toBe(amount);
  });

  it('takes a sign or a separator alone as the start of an amount, and nothing else', () => {
    expect(['', '-', ',', '.', '-,'].map(isAmountStart)).toEqual([true, true, true, true, true]);
    expect(['a', '1,2,', '--'].map(isAmountStart)).toEqual([false, false, false]);
  });

  it.each([
    ['tr', ['12,5', '-0,25', '1250', '', '', '', '']],
    ['en', ['12.5', '-0.25', '1250', '', '', '', '']],
  ] as const)('shows a stored amount in %s with its decimal mark, and 0 or a non-number as the empty field', (lang, shown) => {
    const stored = [12.5, -0.25, 1250, 0, null, undefined, '10'];
    expect(stored.map((value) => amountFieldText(value, lang))).toEqual(shown);
    // What the field shows reads back as the stored amount.
    expect(shown.slice(0, 3).map(readAmountText)).toEqual(stored.slice(0, 3));
  });
});
