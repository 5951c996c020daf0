import { describe, expect, it, vi } from 'vitest';
import { base64ToBytes, bytesToBase64 } from '../../crypto/base64';
import { decryptText, deriveNoteKey, encryptText, encryptTextNow, spareNoteKey } from './noteCipher';

// Made independently (PBKDF2-SHA-256, 150,000 rounds, AES-256-GCM with the tag after the ciphertext).
const password = 'parola ğüş';
const text = '<p>Gizli <strong>not</strong> — ünlü</p>';
const vector = {
  ct: 'TCm75BrmxoxNn6tuC9RF2v5ap/ZBd6sm5OhcJs+KoLC8lL8XXgQY7lCS+6r3vXVoucxkjGEt4GZ3cRdR',
  iv: 'oKGio6Slpqeoqaqr',
  salt: 'AAECAwQFBgcICQoLDA0ODw==',
};

function replaceChar(s: string, at: number): string {
  return s.slice(0, at) + (s[at] === 'A' ? 'B' : 'A') + s.slice(at + 1);
}

describe('note cipher', () => {
  it('matches the known vector both ways', async () => {
    const draws = [base64ToBytes(vector.salt), base64ToBytes(vector.iv)];
    vi.spyOn(globalThis.crypto, 'getRandomValues').mockImplementation(<T extends ArrayBufferView | null>(target: T): T => {
      (target as unknown as Uint8Array).set(draws.shift()!);
      return target;
    });
    const sealed = await encryptText(text, password);
    expect(sealed).toEqual(vector);
    expect(Object.keys(sealed)).toEqual(['ct', 'iv', 'salt']);
    vi.restoreAllMocks();
    expect(await decryptText(vector, password)).toBe(text);
  });

  it('seals with a key made ahead to the known vector, synchronously, and each such key has its own salt', async () => {
    const draws = [base64ToBytes(vector.salt), base64ToBytes(vector.iv)];
    vi.spyOn(globalThis.crypto, 'getRandomValues').mockImplementation(<T extends ArrayBufferView | null>(target: T): T => {
      (target as unknown as Uint8Array).set(draws.shift()!);
      return target;
    });
    const key = await spareNoteKey(password);
    expect(encryptTextNow(text, key)).toEqual(vector);
    vi.restoreAllMocks();
    const [a, b] = await Promise.all([spareNoteKey(password), spareNoteKey(password)]);
    expect(a.salt).not.toBe(b.salt);
    expect(await decryptText(encryptTextNow(text, b), password)).toBe(text);
  });

  it('draws a fresh 16-byte salt and 12-byte IV for every write', async () => {
    const a = await encryptText(text, password);
    const b = await encryptText(text, password);
    expect(base64ToBytes(a.salt)).toHaveLength(16);
    expect(base64ToBytes(a.iv)).toHaveLength(12);
    expect(a.salt).not.toBe(b.salt);
    expect(a.iv).not.toBe(b.iv);
    expect(await decryptText(b, password)).toBe(text);
  });

  it.each([
    ['a wrong password', vector, 'parola ğüs'],
    ['a password with a trailing blank', vector, password + ' '],
    ['ct altered in one character', { ...vector, ct: replaceChar(vector.ct, 10) }, password],
    ['ct without its tag', { ...vector, ct: bytesToBase64(base64ToBytes(vector.ct).slice(0, -16)) }, password],
    ['an iv that is not Base64', { ...vector, iv: 'not base64!' }, password],
    ['an iv of the wrong length', { ...vector, iv: 'oKGio6Slpqc=' }, password],
    ['another salt', { ...vector, salt: replaceChar(vector.salt, 3) }, password],
    ['an empty ct', { ...vector, ct: '' }, password],
  ])('gives null for %s', async (_, sealed, typed) => {
    expect(await decryptText(sealed, typed)).toBeNull();
  });

  // Half a megabyte is several times the longest argument list an engine takes, so a conversion that spreads the
  // whole text into one call still fails here; a bigger image only spends the time in the test page's slow Base64.
  it('carries a large body with an image', async () => {
    const image = new Uint8Array(512 * 1024);
    for (let i = 0; i < image.length; i++) image[i] = (i * 2654435761) >>> 24;
    const body = `<p>Rapor ✓</p><img src="data:image/png;base64,${bytesToBase64(image)}" alt="grafik"><p>son</p>`;
    const sealed = await encryptText(body, password);
    expect(base64ToBytes(sealed.ct).length).toBe(new TextEncoder().encode(body).length + 16);
    expect(await decryptText(sealed, password)).toBe(body);
  });

  it('derives a key that cannot be exported', async () => {
    const key = await deriveNoteKey(password, base64ToBytes(vector.salt));
    expect(key.extractable).toBe(false);
    expect(key.usages.sort()).toEqual(['decrypt', 'encrypt']);
    await expect(globalThis.crypto.subtle.exportKey('raw', key)).rejects.toThrow();
  });
});
