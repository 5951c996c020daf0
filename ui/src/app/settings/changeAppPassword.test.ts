import { describe, expect, it, vi } from 'vitest';
import { VaultKeys } from '../../vault/vaultKeys';
import { newVaultSalt } from '../../vault/protectedPassword';
import { changeAppPassword } from './changeAppPassword';

interface Entry {
  id: string;
  password: unknown;
}

async function setup(options: { storeOk?: boolean; lockOk?: boolean } = {}) {
  const salt = newVaultSalt();
  const old = new VaultKeys('old-pass');
  let vault: readonly Entry[] = [
    { id: 'v-1', password: await old.protect('one', salt) },
    { id: 'v-2', password: 'two in clear' },
  ];
  const initial = vault;
  const commits: (readonly Entry[])[] = [];
  const deps = {
    checkLockPassword: vi.fn(async (pw: string) => pw === 'old-pass'),
    setLockPassword: vi.fn(async () => options.lockOk ?? true),
    get vault() {
      return vault;
    },
    commitVault: vi.fn(async (entries: readonly Entry[]) => {
      commits.push(entries);
      vault = entries;
      return entries === initial || (options.storeOk ?? true);
    }),
  };
  return { deps, initial, commits, current: () => vault };
}

describe('changing the app password', () => {
  it.each([
    [{ current: 'wrong', next: 'abc', repeat: 'abc' }, 'Mevcut parola hatalı.'],
    [{ current: 'old-pass', next: 'abc', repeat: 'abc' }, 'Yeni parola en az 4 karakter olmalı.'],
    [{ current: 'old-pass', next: 'abcd', repeat: 'abce' }, 'Yeni parolalar eşleşmiyor.'],
  ])('refuses %j with %j and changes nothing', async (fields, text) => {
    const { deps, commits } = await setup();
    expect(await changeAppPassword(fields, deps)).toEqual({ text, ok: false });
    expect(commits).toEqual([]);
    expect(deps.setLockPassword).not.toHaveBeenCalled();
  });

  it('re-protects every entry so that the new password opens them all', async () => {
    const { deps, current } = await setup();
    const message = await changeAppPassword({ current: 'old-pass', next: 'new-pass', repeat: 'new-pass' }, deps);
    expect(message).toEqual({ text: 'Parola değiştirildi.', ok: true });
    expect(deps.setLockPassword).toHaveBeenCalledWith('new-pass');
    const keys = new VaultKeys('new-pass');
    expect(await Promise.all(current().map((e) => keys.reveal(e.password)))).toEqual([
      { kind: 'open', text: 'one' },
      { kind: 'open', text: 'two in clear' },
    ]);
    expect(JSON.stringify(current())).not.toContain('two in clear');
  });

  it.each([
    ['the store write', { storeOk: false }],
    ['the verifier write', { lockOk: false }],
  ])('keeps the old entries when %s fails and says so', async (_what, options) => {
    const { deps, current, initial } = await setup(options);
    const message = await changeAppPassword({ current: 'old-pass', next: 'new-pass', repeat: 'new-pass' }, deps);
    expect(message).toEqual({ text: 'Parola kaydedilemedi.', ok: false });
    expect(current()).toBe(initial);
  });

  it('reports a failing check of the current password as a failed change', async () => {
    const { deps } = await setup();
    deps.checkLockPassword.mockRejectedValueOnce(new Error('no crypto'));
    expect(await changeAppPassword({ current: 'old-pass', next: 'new-pass', repeat: 'new-pass' }, deps)).toEqual({
      text: 'Parola kaydedilemedi.',
      ok: false,
    });
  });
});
