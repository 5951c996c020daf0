// A text at rest under a password: AES-GCM with a 256-bit key derived by PBKDF2-SHA-256. The salt travels with the
// sealed text, so a restored file carries what it needs; each sealing takes a fresh IV.
import { gcm } from '@noble/ciphers/aes.js';
import { base64ToBytes, bytesToBase64 } from './base64';
import type { EncryptedBody } from './encryptedBody';

export { isEncryptedBody, type EncryptedBody } from './encryptedBody';

export const sealSaltBytes = 16;
export const sealIvBytes = 12;

function subtle(): SubtleCrypto {
  return globalThis.crypto.subtle;
}

export function newSealSalt(bytes = sealSaltBytes): string {
  return bytesToBase64(globalThis.crypto.getRandomValues(new Uint8Array(bytes)));
}

export async function deriveSealKey(password: string, salt: string, iterations: number): Promise<CryptoKey> {
  const base = await subtle().importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveKey']);
  return subtle().deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: base64ToBytes(salt), iterations },
    base,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

// A key made ready in advance for one later sealing that cannot wait (the page is ending): its own fresh salt and the
// raw key bits, which only a synchronous cipher can use.
export interface SpareSealKey {
  salt: string;
  bits: Uint8Array;
}

export async function deriveSpareKey(password: string, iterations: number): Promise<SpareSealKey> {
  const salt = newSealSalt();
  const base = await subtle().importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveBits']);
  const bits = await subtle().deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: base64ToBytes(salt), iterations }, base, 256);
  return { salt, bits: new Uint8Array(bits) };
}

// Seals before returning, so it still runs while the page is being taken down; the same form as sealWithKey, so
// openSealedText opens it. A spare key serves one text only.
export function sealWithSpareNow(text: string, key: SpareSealKey): EncryptedBody {
  const iv = globalThis.crypto.getRandomValues(new Uint8Array(sealIvBytes));
  const ct = gcm(key.bits, iv).encrypt(new TextEncoder().encode(text));
  return { ct: bytesToBase64(ct), iv: bytesToBase64(iv), salt: key.salt };
}

// Under a key already derived for `salt` (one derivation serves many texts).
export async function sealWithKey(text: string, key: CryptoKey, salt: string): Promise<EncryptedBody> {
  const iv = globalThis.crypto.getRandomValues(new Uint8Array(sealIvBytes));
  const ct = await subtle().encrypt({ name: 'AES-GCM', iv }, key, new TextEncoder().encode(text));
  return { ct: bytesToBase64(new Uint8Array(ct)), iv: bytesToBase64(iv), salt };
}

// Null for a wrong key, a damaged member, Base64 that does not decode or a text that is not UTF-8.
export async function openWithKey(sealed: EncryptedBody, key: CryptoKey): Promise<string | null> {
  try {
    const plain = await subtle().decrypt({ name: 'AES-GCM', iv: base64ToBytes(sealed.iv) }, key, base64ToBytes(sealed.ct));
    return new TextDecoder('utf-8', { fatal: true }).decode(plain);
  } catch {
    return null;
  }
}

// One text, one fresh salt: rejects only when Web Crypto itself fails.
export async function sealText(text: string, password: string, iterations: number): Promise<EncryptedBody> {
  const salt = newSealSalt();
  return sealWithKey(text, await deriveSealKey(password, salt, iterations), salt);
}

// Null for a wrong password or damaged members, never a rejection.
export async function openSealedText(sealed: EncryptedBody, password: string, iterations: number): Promise<string | null> {
  try {
    return await openWithKey(sealed, await deriveSealKey(password, sealed.salt, iterations));
  } catch {
    return null;
  }
}
