// A vault password at rest: sealed under a key derived from the app password. The salt is shared by the vault's
// entries (one key derivation opens them all) and travels in every entry, so a restored file carries what it needs.
import {
  deriveSealKey,
  isEncryptedBody,
  newSealSalt,
  openWithKey,
  sealWithKey,
  type EncryptedBody,
} from '../crypto/sealedText';

export type ProtectedPassword = EncryptedBody;

export const vaultKeyIterations = 200_000;

export const isProtectedPassword = isEncryptedBody;

export function newVaultSalt(): string {
  return newSealSalt();
}

export function deriveVaultKey(appPassword: string, salt: string): Promise<CryptoKey> {
  return deriveSealKey(appPassword, salt, vaultKeyIterations);
}

export function protectPassword(plain: string, key: CryptoKey, salt: string): Promise<ProtectedPassword> {
  return sealWithKey(plain, key, salt);
}

// Null for a wrong key, a damaged member or Base64 that does not decode.
export function openPassword(stored: ProtectedPassword, key: CryptoKey): Promise<string | null> {
  return openWithKey(stored, key);
}
