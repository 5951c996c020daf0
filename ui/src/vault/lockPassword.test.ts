import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import {
  biometricUnlock,
  checkLockPassword,
  fingerprintAvailable,
  hasLockPassword,
  hashLockPassword,
  setLockPassword,
} from './lockPassword';

// Computed independently (PBKDF2-HMAC-SHA-256, 200,000 rounds, salt "tolvex-cadu-prim-k3", 32 bytes, Base64).
const known: [string, string][] = [
  ['velora-test', 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM='],
  ['şifre123', 'uA/gE8P+6yhhQzz1OP/9Q2SGs+F53GB0NtqJjUMOEgY='],
];

describe('lock verifier', () => {
  afterEach(removeFakeShell);

  it.each(known)('stores the exact verifier of %s', async (password, verifier) => {
    await expect(hashLockPassword(password)).resolves.toBe(verifier);
    await expect(setLockPassword(password)).resolves.toBe(true);
    expect(localStorage.getItem('velora:lock')).toBe(verifier);
    expect(hasLockPassword()).toBe(true);
  });

  it('accepts only the text exactly as typed, and nothing without a stored verifier', async () => {
    expect(hasLockPassword()).toBe(false);
    await expect(checkLockPassword('velora-test')).resolves.toBe(false);
    localStorage.setItem('velora:lock', known[0][1]);
    await expect(checkLockPassword('velora-test')).resolves.toBe(true);
    await expect(checkLockPassword('velora-test ')).resolves.toBe(false);
    await expect(checkLockPassword('')).resolves.toBe(false);
  });

  it('reports a failed write and keeps the earlier verifier', async () => {
    localStorage.setItem('velora:lock', known[0][1]);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    await expect(setLockPassword('başka-parola')).resolves.toBe(false);
    expect(localStorage.getItem('velora:lock')).toBe(known[0][1]);
  });

  it('reports a failed derivation from setLockPassword and passes it on from checkLockPassword', async () => {
    vi.spyOn(crypto.subtle, 'importKey').mockRejectedValue(new Error('no crypto'));
    await expect(setLockPassword('velora-test')).resolves.toBe(false);
    await expect(checkLockPassword('velora-test')).rejects.toThrow('no crypto');
  });

  it('tells whether a reader is there only inside the shell, and false on any failure', async () => {
    await expect(fingerprintAvailable()).resolves.toBe(false);
    for (const [answer, expected] of [
      [true, true],
      [false, false],
      [() => Promise.reject('Command plugin:biometric|is_available not found'), false],
    ] as const) {
      installFakeShell({ 'plugin:biometric|is_available': answer });
      await expect(fingerprintAvailable()).resolves.toBe(expected);
    }
  });

  it('asks for the fingerprint only inside the shell, with the fixed Turkish reason', async () => {
    await expect(biometricUnlock()).resolves.toBe(false);
    const invoke = installFakeShell({ biometric_auth: true });
    await expect(biometricUnlock()).resolves.toBe(true);
    expect(invoke).toHaveBeenCalledWith('biometric_auth', { reason: 'Velora CRM kilidini aç' });
    installFakeShell({
      biometric_auth: () => {
        throw 'timed out waiting on channel';
      },
    });
    await expect(biometricUnlock()).resolves.toBe(false);
  });
});
