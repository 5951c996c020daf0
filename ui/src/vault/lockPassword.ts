// The app password's verifier: the only trace of the password that is stored. It is derived with fixed parameters,
// so the same password gives the same text on every installation.
import { bytesToBase64 } from '../crypto/base64';
import { shellAnswersYes } from '../desktop/shell';
import { readLocal, writeLocal } from '../desktop/localStore';

const lockKey = 'velora:lock';
const salt = 'tolvex-cadu-prim-k3';
const iterations = 200_000;
const touchIdReason = 'Velora CRM kilidini aç';

export async function hashLockPassword(password: string): Promise<string> {
  const encoder = new TextEncoder();
  const baseKey = await crypto.subtle.importKey('raw', encoder.encode(password), 'PBKDF2', false, ['deriveBits']);
  const bits = await crypto.subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: encoder.encode(salt), iterations },
    baseKey,
    256,
  );
  return bytesToBase64(new Uint8Array(bits));
}

export function hasLockPassword(): boolean {
  return Boolean(readLocal(lockKey));
}

// Rejects when the derivation fails; with no verifier stored every text is wrong.
export async function checkLockPassword(password: string): Promise<boolean> {
  const verifier = await hashLockPassword(password);
  const stored = readLocal(lockKey) ?? '';
  return stored !== '' && verifier === stored;
}

// Resolves true once the new verifier is stored, false when the derivation or the write failed (the stored
// verifier then stays what it was).
export async function setLockPassword(password: string): Promise<boolean> {
  try {
    return writeLocal(lockKey, await hashLockPassword(password));
  } catch {
    return false;
  }
}

// Whether the lock screens offer the fingerprint (the Touch ID stand-in): only inside the shell and only where a
// reader with an enrolled finger exists; on any failure of the command, false.
export function fingerprintAvailable(): Promise<boolean> {
  return shellAnswersYes('plugin:biometric|is_available');
}

// A fingerprint through the shell; outside it, and on any failure of the command, false.
export function biometricUnlock(): Promise<boolean> {
  return shellAnswersYes('biometric_auth', { reason: touchIdReason });
}
