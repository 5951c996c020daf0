import { describe, expect, it } from 'vitest';
import { base64ToBytes } from '../crypto/base64';
import { deriveVaultKey, newVaultSalt, openPassword, protectPassword } from './protectedPassword';
import { reprotectVault, VaultKeys, writeSaltFor } from './vaultKeys';

describe('protected vault passwords', () => {
  it('round-trips with a 16-byte salt and a fresh 12-byte IV per write, and refuses anything else', async () => {
    const salt = newVaultSalt();
    const key = await deriveVaultKey('app-pass', salt);
    const a = await protectPassword('s3cret ğüş', key, salt);
    const b = await protectPassword('s3cret ğüş', key, salt);
    expect(Object.keys(a)).toEqual(['ct', 'iv', 'salt']);
    expect(base64ToBytes(a.salt)).toHaveLength(16);
    expect(base64ToBytes(a.iv)).toHaveLength(12);
    expect(a.iv).not.toBe(b.iv);
    expect(JSON.stringify(a)).not.toContain('s3cret');
    expect(await openPassword(a, key)).toBe('s3cret ğüş');

    const otherKey = await deriveVaultKey('other-pass', salt);
    const flipped = a.ct[0] === 'A' ? `B${a.ct.slice(1)}` : `A${a.ct.slice(1)}`;
    expect(await openPassword(a, otherKey)).toBeNull();
    expect(await openPassword({ ...a, ct: flipped }, key)).toBeNull();
    expect(await openPassword({ ...a, iv: '***' }, key)).toBeNull();
  });

  it('opens a password sealed elsewhere with the fixed key parameters (PBKDF2-SHA-256, 200,000 rounds)', async () => {
    // Made with another implementation (Node's crypto) from the same password, salt and IV.
    const known = { ct: 'IIlL2uOS71EFhiKjzRnyYS5qG1ukICP6T/MP/UI=', iv: 'oKGio6Slpqeoqaqr', salt: 'AAECAwQFBgcICQoLDA0ODw==' };
    expect(await openPassword(known, await deriveVaultKey('uygulama-parolası', known.salt))).toBe('s3cret ğüş');
  });

  it('reads clear text, members of other types, other passwords and damaged forms without failing', async () => {
    const keys = new VaultKeys('app-pass');
    const salt = newVaultSalt();
    const mine = await keys.protect('mine', salt);
    const theirs = await new VaultKeys('someone-else').protect('theirs', salt);
    const cases: [unknown, unknown][] = [
      ['older clear text', { kind: 'clear', text: 'older clear text' }],
      [1234, { kind: 'clear', text: '1234' }],
      [undefined, { kind: 'clear', text: '' }],
      [null, { kind: 'clear', text: '' }],
      [mine, { kind: 'open', text: 'mine' }],
      [theirs, { kind: 'foreign' }],
      [{ ct: 'x' }, { kind: 'foreign' }],
      [{ ...mine, salt: '!!' }, { kind: 'foreign' }],
    ];
    for (const [stored, expected] of cases) expect(await keys.reveal(stored)).toEqual(expected);
  });

  it('writes new entries under the salt of the entries the password opens, else a fresh one', async () => {
    const keys = new VaultKeys('app-pass');
    const ownSalt = newVaultSalt();
    const theirs = await new VaultKeys('someone-else').protect('x', newVaultSalt());
    const mine = await keys.protect('y', ownSalt);
    expect(await writeSaltFor(keys, ['clear', theirs, mine])).toBe(ownSalt);
    const fresh = await writeSaltFor(keys, ['clear', theirs]);
    expect(base64ToBytes(fresh)).toHaveLength(16);
    expect([ownSalt, theirs.salt]).not.toContain(fresh);
  });

  it('re-protects every entry under the new password with one new salt, leaving foreign entries as they were', async () => {
    const oldKeys = new VaultKeys('old-pass');
    const salt = newVaultSalt();
    const foreign = await new VaultKeys('someone-else').protect('theirs', newVaultSalt());
    const entries = [
      { title: 'A', password: await oldKeys.protect('alpha', salt), id: 'v-a' },
      { title: 'B', password: 'bravo', id: 'v-b' },
      { title: 'C', password: foreign, id: 'v-c' },
    ];
    const next = await reprotectVault(entries, 'old-pass', 'new-pass');

    expect(next.map((e) => e.id)).toEqual(['v-a', 'v-b', 'v-c']);
    expect(Object.keys(next[0])).toEqual(['title', 'password', 'id']);
    expect(next[2]).toBe(entries[2]);
    const newKeys = new VaultKeys('new-pass');
    expect(await newKeys.reveal(next[0].password)).toEqual({ kind: 'open', text: 'alpha' });
    expect(await newKeys.reveal(next[1].password)).toEqual({ kind: 'open', text: 'bravo' });
    expect(await new VaultKeys('old-pass').reveal(next[0].password)).toEqual({ kind: 'foreign' });
    const salts = new Set(next.slice(0, 2).map((e) => (e.password as { salt: string }).salt));
    expect(salts.size).toBe(1);
    expect(salts.has(salt)).toBe(false);
    expect(JSON.stringify(next)).not.toMatch(/alpha|bravo/);
  });
});
