// The app password's verifier: the only trace of the password that is stored. It is derived with fixed parameters,
// so the same password gives the same text on every installation.
// It is kept twice: in local storage, and inside the shell also in a file of the data folder, so a web storage that
// is lost, damaged or cannot be read (a full or read-only disk) never turns into "no password" and a first-run
// screen that would let anyone set a new one over the records sealed with the old.
import { bytesToBase64 } from '../crypto/base64';
import { readAppDataFile, writeAppDataFile, type FileRead } from '../desktop/appDataFile';
import { isDesktopShell, shellAnswersYes } from '../desktop/shell';
import { readLocalChecked, writeLocal } from '../desktop/localStore';
import { localStorageTakesWrites, reportStorageUnwritable } from '../desktop/storageHealth';
import { backupPartFileName } from '../store/saving/persistence';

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

// The file's copy as the shell last read or wrote it. The two copies may differ (one of them damaged, or written by
// a run that could write only one): both are kept until a password opens one of them, and neither is ever written
// over the other, since only the password tells which one is right.
let fileCopy: string | null = null;
// The start's read of the file, which a password check waits for: a check before it would see one copy only.
let startRead: Promise<unknown> | null = null;

function localCopy(): string | null {
  const read = readLocalChecked(lockKey);
  return read.kind === 'text' ? asVerifier(read.text) : null;
}

function storedVerifiers(): string[] {
  return [localCopy(), fileCopy].filter((copy): copy is string => copy !== null);
}

function readLockFile(): Promise<FileRead> {
  return readAppDataFile(lockFileName);
}

async function writeAppDataFileOk(path: string, text: string): Promise<boolean> {
  return (await writeAppDataFile(path, text)).ok;
}

function writeLockFile(text: string): Promise<boolean> {
  return writeAppDataFileOk(lockFileName, text);
}

// Whether a refused write of the verifier's file is the data folder refusing every write (full, read-only) or only
// that file (another kind of file in its place). The backup's part file is the one other file the app may write
// that holds nothing between two backup writes, and none runs before the lock's start is done. The probe is as long
// as the verifier: a full disk still takes an empty file.
function dataFolderTakesWrites(): Promise<boolean> {
  return writeAppDataFileOk(backupPartFileName, ' '.repeat(44));
}

async function reportRefusedLockFile(): Promise<void> {
  if (!(await dataFolderTakesWrites())) reportStorageUnwritable();
}

// Whether the start already knows: true with a verifier in local storage, false outside the shell without one, null
// when the file must be asked first (loadLockVerifier).
export function lockPasswordKnownNow(): boolean | null {
  if (localCopy() !== null) return true;
  return isDesktopShell() ? null : false;
}

// Once at start: reads both copies. A copy that is missing or cannot be read takes the other one; two copies that
// differ both stay as they are until a password opens one. When neither local storage nor the data folder takes a
// write, the start reports that changes cannot be saved. Resolves whether an app password exists.
export function loadLockVerifier(): Promise<boolean> {
  const loading = loadBothCopies();
  startRead = loading;
  return loading;
}

async function loadBothCopies(): Promise<boolean> {
  const local = localCopy();
  let localTakesWrites = localStorageTakesWrites();
  if (!isDesktopShell()) {
    if (!localTakesWrites) reportStorageUnwritable();
    return local !== null;
  }
  const read = await readLockFile();
  fileCopy = read.kind === 'text' ? asVerifier(read.text.trim()) : null;
  const verifier = fileCopy ?? local;
  if (verifier === null) {
    if (!localTakesWrites) reportStorageUnwritable();
    return false;
  }
  if (local === null) localTakesWrites = writeLocal(lockKey, verifier) && localTakesWrites;
  // Written at every start, also when it holds the same text: it is the one write that reaches the disk before
  // anything else, so it tells whether this run can keep anything (the web view accepts writes it cannot commit).
  // A file that differs from local storage gets its own text back, never local storage's.
  const fileTakesWrites = await writeLockFile(verifier);
  if (fileTakesWrites) fileCopy = verifier;
  if (!localTakesWrites) reportStorageUnwritable();
  else if (!fileTakesWrites) await reportRefusedLockFile();
  return true;
}

// For tests: forgets what a start read from the file.
export function forgetLockFileCopy(): void {
  fileCopy = null;
  startRead = null;
}

export function hasLockPassword(): boolean {
  return storedVerifiers().length > 0;
}

// Rejects when the derivation fails; with no verifier stored every text is wrong. A password that opens one of two
// differing copies is right, and that copy then goes into the other place too.
export async function checkLockPassword(password: string): Promise<boolean> {
  const verifier = await hashLockPassword(password);
  await startRead;
  if (!storedVerifiers().includes(verifier)) return false;
  await healCopies(verifier);
  return true;
}

async function healCopies(verifier: string): Promise<void> {
  if (localCopy() !== verifier) writeLocal(lockKey, verifier);
  if (isDesktopShell() && fileCopy !== verifier && (await writeLockFile(verifier))) fileCopy = verifier;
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
  const before = fileCopy;
  if (!(await writeLockFile(verifier))) {
    // On a first run this is the first write that reaches the disk: the screen then says why.
    await reportRefusedLockFile();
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
