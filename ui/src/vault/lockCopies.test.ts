import { commandsOf, installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { resetStorageHealth, storageUnwritable } from '../desktop/storageHealth';
import {
  checkLockPassword,
  forgetLockFileCopy,
  hasLockPassword,
  loadLockVerifier,
  lockPasswordKnownNow,
  setLockPassword,
} from './lockPassword';

// Of "velora-test" and "yeni-parola-1" (PBKDF2-HMAC-SHA-256, 200,000 rounds, the fixed salt, Base64).
const oldVerifier = 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM=';
const slow = 20000;

// The same with one character changed: still 44 Base64 characters, so only the password tells it is wrong.
const alteredVerifier = 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaN=';

type Local = 'verifier' | 'absent' | 'unreadable' | 'damaged' | 'altered' | 'trailing';
type File = 'verifier' | 'absent' | 'unreadable' | 'damaged' | 'altered' | 'trailing' | 'folder';

const fullDisk = 'No space left on device';

// The data folder's files as the shell's file service keeps them; `refusal` makes every write that is not empty fail
// with that system text (a full disk still takes an empty file).
// A folder in the verifier file's place can be neither read nor written; the folder's other files can.
function dataFolder(initial: File, refusal: string | null = null) {
  const files = new Map<string, string>();
  if (initial === 'verifier') files.set('app-lock.txt', `${oldVerifier}\n`);
  if (initial === 'damaged') files.set('app-lock.txt', 'nGkUYEZNGjrQw85VV+R0');
  if (initial === 'altered') files.set('app-lock.txt', `${alteredVerifier}\n`);
  if (initial === 'trailing') files.set('app-lock.txt', `${oldVerifier}x\n`);
  const invoke = installFakeShell({
    'plugin:fs|mkdir': null,
    'plugin:fs|read_text_file': ({ path }: { path: string }) => {
      if (initial === 'unreadable') throw `cannot read ${path}: Permission denied`;
      if (initial === 'folder' && path === 'app-lock.txt') throw `cannot read ${path}: Invalid argument`;
      const text = files.get(path);
      if (text === undefined) throw `cannot read ${path}: No such file or directory`;
      return text;
    },
    'plugin:fs|write_text_file': ({ path, data }: { path: string; data: string }) => {
      if (refusal !== null && data !== '') throw `cannot write ${path}: ${refusal}`;
      if (initial === 'folder' && path === 'app-lock.txt') throw `cannot write ${path}: Is a directory`;
      files.set(path, data);
      return null;
    },
  });
  return { files, invoke };
}

function prepareLocal(local: Local) {
  if (local === 'verifier') localStorage.setItem('velora:lock', oldVerifier);
  if (local === 'damaged') localStorage.setItem('velora:lock', 'not a verifier');
  if (local === 'altered') localStorage.setItem('velora:lock', alteredVerifier);
  if (local === 'trailing') localStorage.setItem('velora:lock', `${oldVerifier}==`);
  if (local === 'unreadable') {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    });
  }
}

beforeEach(() => {
  forgetLockFileCopy();
  resetStorageHealth();
});
afterEach(removeFakeShell);

describe('a start with the two copies of the verifier', () => {
  it.each<[Local, File, boolean]>([
    ['verifier', 'verifier', true],
    ['verifier', 'absent', true],
    ['verifier', 'unreadable', true],
    ['absent', 'verifier', true],
    ['unreadable', 'verifier', true],
    ['damaged', 'verifier', true],
    ['absent', 'absent', false],
    ['absent', 'damaged', false],
    ['unreadable', 'unreadable', false],
    // A copy with anything after its 44 characters is damage: alone, it must not make a lock no password opens.
    ['absent', 'trailing', false],
    ['trailing', 'absent', false],
    ['trailing', 'verifier', true],
  ])(
    'local storage %s, file %s: the old password opens the lock = %s',
    async (local, file, exists) => {
      const folder = dataFolder(file);
      prepareLocal(local);
      await expect(loadLockVerifier()).resolves.toBe(exists);
      expect(hasLockPassword()).toBe(exists);
      await expect(checkLockPassword('velora-test')).resolves.toBe(exists);
      vi.restoreAllMocks();
      if (exists) {
        // The one taken is in both copies afterwards.
        expect(localStorage.getItem('velora:lock')).toBe(oldVerifier);
        expect(folder.files.get('app-lock.txt')).toBe(oldVerifier);
      } else {
        expect(commandsOf(folder.invoke)).not.toContain('plugin:fs|write_text_file');
      }
    },
    slow,
  );

  it('knows at once only when local storage holds a verifier; outside the shell the file is never asked', async () => {
    dataFolder('verifier');
    expect(lockPasswordKnownNow()).toBeNull();
    localStorage.setItem('velora:lock', oldVerifier);
    expect(lockPasswordKnownNow()).toBe(true);
    localStorage.clear();
    removeFakeShell();
    expect(lockPasswordKnownNow()).toBe(false);
    await expect(loadLockVerifier()).resolves.toBe(false);
  });

  it('says changes cannot be saved when the data folder refuses the write, and still asks for the old password', async () => {
    dataFolder('verifier', fullDisk);
    await expect(loadLockVerifier()).resolves.toBe(true);
    expect(storageUnwritable()).toBe(true);
    await expect(checkLockPassword('velora-test')).resolves.toBe(true);
  }, slow);

  it.each<[Local, File]>([
    ['altered', 'verifier'],
    ['verifier', 'altered'],
  ])(
    'local storage %s, file %s: both are kept until the right password opens one, which then goes into both',
    async (local, file) => {
      const folder = dataFolder(file);
      prepareLocal(local);
      const localBefore = localStorage.getItem('velora:lock');
      const fileBefore = folder.files.get('app-lock.txt')?.trim();
      await expect(loadLockVerifier()).resolves.toBe(true);
      expect(localStorage.getItem('velora:lock')).toBe(localBefore);
      expect(folder.files.get('app-lock.txt')?.trim()).toBe(fileBefore);
      await expect(checkLockPassword('yeni-parola-1')).resolves.toBe(false);
      expect(localStorage.getItem('velora:lock')).toBe(localBefore);
      expect(folder.files.get('app-lock.txt')?.trim()).toBe(fileBefore);
      await expect(checkLockPassword('velora-test')).resolves.toBe(true);
      expect(localStorage.getItem('velora:lock')).toBe(oldVerifier);
      expect(folder.files.get('app-lock.txt')).toBe(oldVerifier);
      // The next start finds one verifier in both places.
      forgetLockFileCopy();
      await expect(loadLockVerifier()).resolves.toBe(true);
      await expect(checkLockPassword('velora-test')).resolves.toBe(true);
    },
    slow,
  );

  it('a password typed before the file is read is checked against both copies', async () => {
    dataFolder('verifier');
    prepareLocal('altered');
    const loading = loadLockVerifier();
    const checked = checkLockPassword('velora-test');
    await loading;
    await expect(checked).resolves.toBe(true);
  }, slow);

  it('a folder in the verifier file\'s place is not a data folder that takes no write', async () => {
    const folder = dataFolder('folder');
    prepareLocal('verifier');
    await expect(loadLockVerifier()).resolves.toBe(true);
    expect(storageUnwritable()).toBe(false);
    await expect(checkLockPassword('velora-test')).resolves.toBe(true);
    // A change of password is refused, since one copy cannot take it, and says nothing about saving.
    await expect(setLockPassword('yeni-parola-1')).resolves.toBe(false);
    expect(storageUnwritable()).toBe(false);
    expect(localStorage.getItem('velora:lock')).toBe(oldVerifier);
    expect(folder.files.has('app-lock.txt')).toBe(false);
  }, slow);

  it('says so outside the shell when local storage refuses a small write', async () => {
    localStorage.setItem('velora:lock', oldVerifier);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    });
    await expect(loadLockVerifier()).resolves.toBe(true);
    expect(storageUnwritable()).toBe(true);
  });
});

describe('a refused write of the verifier file', () => {
  it.each<[string, boolean]>([
    [fullDisk, true],
    ['Read-only file system', true],
    ['Disk quota exceeded', true],
    ['Permission denied', true],
    ['Is a directory', false],
    ['the file has another name (a hard link)', false],
  ])('"%s" says the folder takes no write = %s, and no other file is written to learn it', async (refusal, folderRefuses) => {
    const folder = dataFolder('verifier', refusal);
    prepareLocal('verifier');
    await expect(loadLockVerifier()).resolves.toBe(true);
    expect(storageUnwritable()).toBe(folderRefuses);
    resetStorageHealth();
    await expect(checkLockPassword('velora-test')).resolves.toBe(true);
    await expect(setLockPassword('yeni-parola-1')).resolves.toBe(false);
    expect(storageUnwritable()).toBe(folderRefuses);
    const written = folder.invoke.mock.calls
      .filter(([command]) => command === 'plugin:fs|write_text_file')
      .map(([, args]) => (args as { path: string }).path);
    expect(new Set(written)).toEqual(new Set(['app-lock.txt']));
    expect([...folder.files.keys()]).toEqual(['app-lock.txt']);
  }, slow);
});

describe('a password change with the two copies', () => {
  it('writes the new verifier into both', async () => {
    const { files } = dataFolder('verifier');
    prepareLocal('verifier');
    await loadLockVerifier();
    await expect(setLockPassword('yeni-parola-1')).resolves.toBe(true);
    const stored = localStorage.getItem('velora:lock');
    expect(stored).not.toBe(oldVerifier);
    expect(files.get('app-lock.txt')).toBe(stored);
    await expect(checkLockPassword('yeni-parola-1')).resolves.toBe(true);
  }, slow);

  it.each([
    ['the file cannot be written', 'file'],
    ['local storage refuses', 'local'],
  ])('is refused when %s, and both copies keep the old verifier', async (_, failing) => {
    const { files } = dataFolder('verifier', failing === 'file' ? fullDisk : null);
    prepareLocal('verifier');
    await loadLockVerifier();
    if (failing === 'local') {
      vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      });
    }
    await expect(setLockPassword('yeni-parola-1')).resolves.toBe(false);
    expect(localStorage.getItem('velora:lock')).toBe(oldVerifier);
    expect(files.get('app-lock.txt')?.trim()).toBe(oldVerifier);
    await expect(checkLockPassword('velora-test')).resolves.toBe(true);
  }, slow);

  it('on a first run on a disk that takes no write, refuses the password and then says why', async () => {
    dataFolder('absent', fullDisk);
    await expect(loadLockVerifier()).resolves.toBe(false);
    expect(storageUnwritable()).toBe(false);
    await expect(setLockPassword('velora-test')).resolves.toBe(false);
    expect(storageUnwritable()).toBe(true);
    expect(hasLockPassword()).toBe(false);
  });

  it('on a first run with local storage gone, keeps the new password in the file for the next start', async () => {
    const { files } = dataFolder('absent');
    await loadLockVerifier();
    await expect(setLockPassword('velora-test')).resolves.toBe(true);
    expect(files.get('app-lock.txt')).toBe(oldVerifier);
    localStorage.clear();
    forgetLockFileCopy();
    expect(hasLockPassword()).toBe(false);
    await expect(loadLockVerifier()).resolves.toBe(true);
    await expect(checkLockPassword('velora-test')).resolves.toBe(true);
  }, slow);
});
