import {
  deriveVaultKey,
  isProtectedPassword,
  newVaultSalt,
  openPassword,
  protectPassword,
  type ProtectedPassword,
} from './protectedPassword';
import { textOf } from './vaultRecord';

// How a stored password reads with the current app password.
export type Revealed =
  | { kind: 'clear'; text: string } // written before passwords were protected; protected at the next write
  | { kind: 'open'; text: string }
  | { kind: 'foreign' }; // protected with another password (or damaged): shown as such, kept unchanged

// Clear text of an older file; a member of another plain type (a number, say) or a missing one reads as text too.
export function isClearPassword(stored: unknown): boolean {
  return typeof stored !== 'object' || stored === null;
}

// The keys of one app password, one derivation per salt, held only as long as the owner keeps this object.
export class VaultKeys {
  private readonly keys = new Map<string, Promise<CryptoKey>>();
  private readonly opened = new WeakMap<ProtectedPassword, Promise<string | null>>();
  private readonly appPassword: string;

  constructor(appPassword: string) {
    this.appPassword = appPassword;
  }

  keyFor(salt: string): Promise<CryptoKey> {
    let key = this.keys.get(salt);
    if (!key) {
      key = deriveVaultKey(this.appPassword, salt);
      this.keys.set(salt, key);
    }
    return key;
  }

  async reveal(stored: unknown): Promise<Revealed> {
    if (isClearPassword(stored)) return { kind: 'clear', text: textOf(stored) };
    if (!isProtectedPassword(stored)) return { kind: 'foreign' };
    let text = this.opened.get(stored);
    if (!text) {
      text = this.keyFor(stored.salt).then(
        (key) => openPassword(stored, key),
        () => null,
      );
      this.opened.set(stored, text);
    }
    const plain = await text;
    return plain === null ? { kind: 'foreign' } : { kind: 'open', text: plain };
  }

  async protect(plain: string, salt: string): Promise<ProtectedPassword> {
    return protectPassword(plain, await this.keyFor(salt), salt);
  }
}

// New writes join the salt of the entries this password already opens; a vault without any gets a fresh one.
export async function writeSaltFor(keys: VaultKeys, stored: readonly unknown[]): Promise<string> {
  for (const value of stored) {
    if (isProtectedPassword(value) && (await keys.reveal(value)).kind === 'open') return value.salt;
  }
  return newVaultSalt();
}

// Every entry the old password opens (or that is still clear text) is protected again under the new password with
// a fresh salt; entries of another password stay as they are. Rejects when any encryption fails.
export async function reprotectVault<E extends { password?: unknown }>(
  entries: readonly E[],
  oldPassword: string,
  newPassword: string,
): Promise<E[]> {
  const oldKeys = new VaultKeys(oldPassword);
  const newKeys = new VaultKeys(newPassword);
  const salt = newVaultSalt();
  return Promise.all(
    entries.map(async (entry) => {
      const revealed = await oldKeys.reveal(entry.password);
      if (revealed.kind === 'foreign') return entry;
      return { ...entry, password: await newKeys.protect(revealed.text, salt) };
    }),
  );
}
