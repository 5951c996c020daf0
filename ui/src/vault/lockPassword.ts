// The app password's verifier: the only trace of the password that is stored. It is derived with fixed parameters,
// so the same password gives the same text on every installation.
// It is kept twice: in local storage, and inside the shell also in a file of the data folder, so a web storage that
// is lost, damaged or cannot be read (a full or read-only disk) never turns into "no password" and a first-run
// screen that would let anyone set a new one over the records sealed with the old.
import { bytesToBase64 } from '../crypto/base64';
import { invoke, isDesktopShell, isMissingFileError, shellAnswersYes } from '../desktop/shell';
import { readLocalChecked, writeLocal } from '../desktop/localStore';
import { localStorageTakesWrites, reportStorageUnwritable } from '../desktop/storageHealth';

const lockKey = 'velora:lock';
// Written through a temporary file and a rename by the shell's file service, readable by the user alone.
const lockFileName = 'app-lock.txt';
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

// 32 bytes in standard Base64 with its padding. Anything else in either copy is damage and counts as none.
const verifierShape = /^[A-Za-z0-9+/=]{44}$/;

function asVerifier(text: unknown): string | null {
  return typeof text === 'string' && verifierShape.test(text) ? text : null;
}

// The file's copy as this start read it; it stands in while local storage holds none or cannot be read.
let fileCopy: string | null = null;

function localCopy(): string | null {
  const read = readLocalChecked(lockKey);
  return read.kind === 'text' ? asVerifier(read.text) : null;
}

function storedVerifier(): string | null {
  return localCopy() ?? fileCopy;
}

type FileRead = { kind: 'text'; text: string } | { kind: 'absent' } | { kind: 'failed' };

async function readLockFile(): Promise<FileRead> {
  try {
    const text = await invoke('plugin:fs|read_text_file', { path: lockFileName });
    return typeof text === 'string' ? { kind: 'text', text } : { kind: 'failed' };
  } catch (error) {
    return isMissingFileError(error) ? { kind: 'absent' } : { kind: 'failed' };
  }
}

async function writeLockFile(text: string): Promise<boolean> {
  try {
    await invoke('plugin:fs|mkdir', { path: '.', recursive: true });
  } catch {
    // The folder usually exists already; the write below tells.
  }
  try {
    await invoke('plugin:fs|write_text_file', { path: lockFileName, data: text });
    return true;
  } catch {
    return false;
  }
}

// Whether the start already knows: true with a verifier in local storage, false outside the shell without one, null
// when the file must be asked first (loadLockVerifier).
export function lockPasswordKnownNow(): boolean | null {
  if (localCopy() !== null) return true;
  return isDesktopShell() ? null : false;
}

// Once at start: takes local storage's verifier or, when it has none or cannot be read, the file's, and puts the one
// taken into both copies. When neither copy takes the write, the start reports that changes cannot be saved.
// Resolves whether an app password exists.
export async function loadLockVerifier(): Promise<boolean> {
  const local = localCopy();
  let localTakesWrites = localStorageTakesWrites();
  if (!isDesktopShell()) {
    if (!localTakesWrites) reportStorageUnwritable();
    return local !== null;
  }
  const read = await readLockFile();
  fileCopy = read.kind === 'text' ? asVerifier(read.text.trim()) : null;
  const verifier = local ?? fileCopy;
  if (verifier === null) {
    if (!localTakesWrites) reportStorageUnwritable();
    return false;
  }
  if (local === null) localTakesWrites = writeLocal(lockKey, verifier) && localTakesWrites;
  // Written at every start, also when it holds the same text: it is the one write that reaches the disk before
  // anything else, so it tells whether this run can keep anything (the web view accepts writes it cannot commit).
  const fileTakesWrites = await writeLockFile(verifier);
  if (fileTakesWrites) fileCopy = verifier;
  if (!fileTakesWrites || !localTakesWrites) reportStorageUnwritable();
  return true;
}

// For tests: forgets what a start read from the file.
export function forgetLockFileCopy(): void {
  fileCopy = null;
}

export function hasLockPassword(): boolean {
  return storedVerifier() !== null;
}

// Rejects when the derivation fails; with no verifier stored every text is wrong.
export async function checkLockPassword(password: string): Promise<boolean> {
  const verifier = await hashLockPassword(password);
  const stored = storedVerifier();
  return stored !== null && verifier === stored;
}

// Resolves true once the new verifier is in every copy, false when the derivation or a write failed: then the
// stored verifier stays what it was in both, so the next start asks for the same password as this one.
export async function setLockPassword(password: string): Promise<boolean> {
  let verifier: string;
  try {
    verifier = await hashLockPassword(password);
  } catch {
    return false;
  }
  if (!isDesktopShell()) return writeLocal(lockKey, verifier);
  const before = storedVerifier();
  if (!(await writeLockFile(verifier))) {
    // On a first run this is the first write that reaches the disk: the screen then says why.
    reportStorageUnwritable();
    return false;
  }
  if (!writeLocal(lockKey, verifier)) {
    // An empty file means none, as it was.
    await writeLockFile(before ?? '');
    return false;
  }
  fileCopy = verifier;
  return true;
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
