import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { removeFakeShell } from '../../desktop/fakeShell';
import { applyLang } from '../../frame/i18n/translate';
import { appPassword, entry, openVault, row, slow, storedVault } from '../../vault/testFixtures';
import { VaultKeys } from '../../vault/vaultKeys';
import { SettingsDialog } from './SettingsDialog';

// A change of the app password runs about ten key derivations one after another (the lock's verifier, the old
// and the new vault keys, the screen's own keys); at full cost a loaded machine spends a whole wait on them. Here
// each count is a hundredth of the real one: every key is still derived, and two different counts still give
// different keys. The real counts are pinned by the known-answer tests of the lock and of the vault's keys.
function cheapDerivations() {
  const subtle = globalThis.crypto.subtle;
  const cheap = <A,>(algorithm: A): A => {
    const pbkdf2 = algorithm as Pbkdf2Params;
    return pbkdf2.name === 'PBKDF2' ? ({ ...pbkdf2, iterations: Math.ceil(pbkdf2.iterations / 100) } as A) : algorithm;
  };
  const deriveKey = subtle.deriveKey.bind(subtle);
  const deriveBits = subtle.deriveBits.bind(subtle);
  vi.spyOn(subtle, 'deriveKey').mockImplementation((algorithm, ...rest) => deriveKey(cheap(algorithm), ...rest));
  vi.spyOn(subtle, 'deriveBits').mockImplementation((algorithm, ...rest) => deriveBits(cheap(algorithm), ...rest));
}

beforeEach(() => {
  applyLang('tr');
  cheapDerivations();
});
afterEach(() => {
  vi.useRealTimers();
  removeFakeShell();
});

describe('VaultScreen and a change of the app password', () => {
  it('keeps opening every entry, and protects new ones, under the new password', async () => {
    await openVault(
      [await entry('Kept', 'kept-pw')],
      <SettingsDialog theme="dark" onToggle={() => {}} onClose={() => {}} />,
    );
    fireEvent.click(screen.getByRole('tab', { name: 'Güvenlik' }));
    fireEvent.change(screen.getByLabelText('Mevcut parola'), { target: { value: appPassword } });
    fireEvent.change(screen.getByLabelText('Yeni parola'), { target: { value: 'next-pass' } });
    fireEvent.change(screen.getByLabelText('Yeni parola (tekrar)'), { target: { value: 'next-pass' } });
    fireEvent.click(screen.getByText('Değiştir'));
    await screen.findByText('Parola değiştirildi.', {}, slow);

    // The dialog covers the screen meanwhile; the entry opens again once the new key is derived.
    await waitFor(() => expect(within(row('Kept')).getByLabelText('Göster')).toBeEnabled(), slow);
    fireEvent.click(within(row('Kept')).getByLabelText('Göster'));
    await waitFor(() => expect(row('Kept')).toHaveTextContent('kept-pw'), slow);
    fireEvent.click(screen.getByText('Kayıt ekle'));
    const dialog = screen.getByRole('dialog', { name: 'Yeni kayıt' });
    fireEvent.change(within(dialog).getByPlaceholderText('ör: Hostinger — müşteri X'), { target: { value: 'New' } });
    fireEvent.change(within(dialog).getByLabelText('Parola'), { target: { value: 'new-pw' } });
    fireEvent.click(within(dialog).getByText('Kaydet'));
    await waitFor(() => expect(storedVault()).toHaveLength(2), slow);
    const keys = new VaultKeys('next-pass');
    expect(await Promise.all(storedVault().map((e) => keys.reveal(e.password)))).toEqual([
      { kind: 'open', text: 'new-pw' },
      { kind: 'open', text: 'kept-pw' },
    ]);
  });
});
