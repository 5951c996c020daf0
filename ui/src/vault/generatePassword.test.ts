import { describe, expect, it } from 'vitest';
import { generatePassword, passwordAlphabet } from './generatePassword';
import { hostOf } from '../frame/hostOf';

describe('generatePassword', () => {
  it('maps each random word to the alphabet position word mod 64, in order', () => {
    const words = Uint32Array.from([0, 1, 63, 64, 65, 0xffffffff, 24, 25, 48, 49, 56, 57, 63, 62, 2 ** 31, 7, 8, 9]);
    const pw = generatePassword((n) => {
      expect(n).toBe(18);
      return words;
    });
    // Boundaries of each class: last lower-case z, first and last capital, digits 2 and 9, symbols.
    expect(pw).toBe('ab*ab*zAZ29!*&ahij');
  });

  it('uses the platform random source by default and never yields look-alike characters', () => {
    expect(passwordAlphabet).toHaveLength(64);
    for (let i = 0; i < 50; i++) {
      const pw = generatePassword();
      expect(pw).toHaveLength(18);
      expect(pw).toMatch(/^[a-km-zA-HJ-NP-Z2-9!@#$%&*]{18}$/);
    }
  });
});

describe('hostOf', () => {
  it.each([
    ['www.EXAMPLE.com/login', 'example.com'],
    ['HTTPS://www.Panel.Example.com:2083/x', 'panel.example.com'],
    ['http://ftp.example.org', 'ftp.example.org'],
    ['www.www.example.com', 'www.example.com'],
    ['not a host', 'not a host'],
    ['', ''],
  ])('%j gives %j', (input, host) => {
    expect(hostOf(input)).toBe(host);
  });
});
