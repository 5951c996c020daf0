// Opens the vault behind its section lock over a seeded store, for the vault's tests and the app's.
import type { ReactNode } from 'react';
import { fireEvent, render, screen } from '@testing-library/react';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { ConfirmProvider } from '../frame/ui/ConfirmProvider';
import { StoreProvider } from '../store/StoreProvider';
import { storedRecords } from '../store/records/testFixtures';
import type { VaultEntry } from '../store/types';
import { setLockPassword } from './lockPassword';
import { newVaultSalt } from './protectedPassword';
import { SectionLock } from './SectionLock';
import { VaultKeys } from './vaultKeys';
import { VaultScreen } from './VaultScreen';

// Waits on key derivations (200,000 iterations each) get room while other test files run in parallel.
export const slow = { timeout: 20000 };

export const appPassword = 'app-pass';

export function seed(vault: unknown[]) {
  const data = { notes: [], folders: [], domains: [], finance: [], bookmarks: [], vault, work: [] };
  localStorage.setItem('velora:v1', JSON.stringify(data));
}

export function storedVault(): VaultEntry[] {
  return storedRecords()?.vault as VaultEntry[];
}

// The vault screen behind its section lock, with the providers the app gives it.
export function renderVaultBehindLock(beside?: ReactNode) {
  return render(
    <LanguageProvider>
      <StoreProvider openAtOnce>
        <ConfirmProvider>
          <SectionLock title="Şifre Kasası">
            <VaultScreen />
          </SectionLock>
          {beside}
        </ConfirmProvider>
      </StoreProvider>
    </LanguageProvider>,
  );
}

export async function openVault(vault: unknown[] = [], beside?: ReactNode) {
  seed(vault);
  await setLockPassword(appPassword);
  renderVaultBehindLock(beside);
  fireEvent.change(screen.getByPlaceholderText('Parola'), { target: { value: appPassword } });
  fireEvent.click(screen.getByRole('button', { name: /Aç/ }));
  await screen.findByText('Kayıt ekle', {}, slow);
}

export const row = (label: string) => screen.getByText(label).closest('tr')!;

export async function entry(title: string, password: string, keys = new VaultKeys(appPassword), salt = newVaultSalt()) {
  return { title, username: `${title}-user`, password: await keys.protect(password, salt), url: '', note: '', id: `v-${title}` };
}
