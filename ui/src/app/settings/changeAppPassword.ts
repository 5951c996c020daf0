import { reprotectVault } from '../../vault/vaultKeys';

export interface PasswordFields {
  current: string;
  next: string;
  repeat: string;
}

// The message texts are the Turkish dictionary keys; the dialog translates them when it draws them.
export interface PasswordMessage {
  text: string;
  ok: boolean;
}

export interface PasswordChangeDeps<E> {
  checkLockPassword(password: string): Promise<boolean>;
  // True when the new verifier was stored.
  setLockPassword(password: string): Promise<boolean>;
  vault: readonly E[];
  // Replaces every vault entry at once; true when the change was stored.
  commitVault(entries: readonly E[]): Promise<boolean>;
}

export const passwordSaveFailed = 'Parola kaydedilemedi.';

// The current password is tested before the rules on the new one. The vault is re-protected under the new password
// in the same step; when any part fails the old password and the old entries stay in force.
export async function changeAppPassword<E extends { password?: unknown }>(
  fields: PasswordFields,
  deps: PasswordChangeDeps<E>,
): Promise<PasswordMessage> {
  const fail = (text: string): PasswordMessage => ({ text, ok: false });
  let currentOk: boolean;
  try {
    currentOk = await deps.checkLockPassword(fields.current);
  } catch {
    return fail(passwordSaveFailed);
  }
  if (!currentOk) return fail('Mevcut parola hatalı.');
  if (fields.next.length < 4) return fail('Yeni parola en az 4 karakter olmalı.');
  if (fields.next !== fields.repeat) return fail('Yeni parolalar eşleşmiyor.');

  const before = deps.vault;
  let after: E[];
  try {
    after = await reprotectVault(before, fields.current, fields.next);
  } catch {
    return fail(passwordSaveFailed);
  }
  if (!(await deps.commitVault(after))) {
    await deps.commitVault(before);
    return fail(passwordSaveFailed);
  }
  if (!(await deps.setLockPassword(fields.next))) {
    await deps.commitVault(before);
    return fail(passwordSaveFailed);
  }
  return { text: 'Parola değiştirildi.', ok: true };
}
