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

  it('shows a stored amount as its digits and 0 or a stored non-number as the empty field', () => {
    expect([12.5, -5, 0, null, undefined, '10'].map(amountFieldText)).toEqual(['12.5', '-5', '', '', '', '']);
  });
});
