// A vault password at rest: AES-GCM under a key derived from the app password. The salt is shared by the vault's
// entries (one key derivation opens them all) and travels in every entry, so a restored file carries what it needs.
export interface ProtectedPassword {
  ct: string;
  iv: string;
  salt: string;
}

export const vaultKeyIterations = 200_000;
const saltBytes = 16;
const ivBytes = 12;

function subtle(): SubtleCrypto {
  return globalThis.crypto.subtle;
}

export function isProtectedPassword(value: unknown): value is ProtectedPassword {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  return typeof v.ct === 'string' && typeof v.iv === 'string' && typeof v.salt === 'string';
}

// Converted in slices so long inputs never overflow the argument list of fromCharCode.
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 32768) binary += String.fromCharCode(...bytes.subarray(i, i + 32768));
  return btoa(binary);
}

export function base64ToBytes(text: string): Uint8Array<ArrayBuffer> {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export function newVaultSalt(): string {
  return bytesToBase64(globalThis.crypto.getRandomValues(new Uint8Array(saltBytes)));
}

export async function deriveVaultKey(appPassword: string, salt: string): Promise<CryptoKey> {
  const base = await subtle().importKey('raw', new TextEncoder().encode(appPassword), 'PBKDF2', false, [
    'deriveKey',
  ]);
  return subtle().deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: base64ToBytes(salt), iterations: vaultKeyIterations },
    base,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

export async function protectPassword(plain: string, key: CryptoKey, salt: string): Promise<ProtectedPassword> {
  const iv = globalThis.crypto.getRandomValues(new Uint8Array(ivBytes));
  const ct = await subtle().encrypt({ name: 'AES-GCM', iv }, key, new TextEncoder().encode(plain));
  return { ct: bytesToBase64(new Uint8Array(ct)), iv: bytesToBase64(iv), salt };
}

// Null for a wrong key, a damaged member or Base64 that does not decode.
export async function openPassword(stored: ProtectedPassword, key: CryptoKey): Promise<string | null> {
  try {
    const plain = await subtle().decrypt(
      { name: 'AES-GCM', iv: base64ToBytes(stored.iv) },
      key,
      base64ToBytes(stored.ct),
    );
    return new TextDecoder('utf-8', { fatal: true }).decode(plain);
  } catch {
    return null;
  }
}
