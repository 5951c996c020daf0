import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { removeFakeShell } from '../../desktop/fakeShell';
import { applyLang } from '../../frame/i18n/translate';
import { appPassword, entry, openVault, row, slow, storedVault } from '../../vault/testFixtures';
import { VaultKeys } from '../../vault/vaultKeys';
import { SettingsDialog } from './SettingsDialog';

beforeEach(() => applyLang('tr'));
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
