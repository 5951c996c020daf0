import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { applyLang } from '../frame/i18n/translate';
import { setLockPassword } from './lockPassword';
import { newVaultSalt } from './protectedPassword';
import { VaultKeys } from './vaultKeys';
import { appPassword, entry, openVault, renderVaultBehindLock, row, seed, slow, storedVault } from './testFixtures';

beforeEach(() => applyLang('tr'));
afterEach(() => {
  vi.useRealTimers();
  removeFakeShell();
});

describe('VaultScreen', () => {
  it('shows the empty vault with a count of 0', async () => {
    await openVault();
    expect(screen.getByText('0 kayıt · uygulama kilidiyle korunur')).toBeInTheDocument();
    expect(screen.getByText(/Kayıt yok\./)).toBeInTheDocument();
  });

  it('saves a new entry with its password protected, never in clear, and reveals it', async () => {
    let backup = '';
    installFakeShell({
      biometric_auth: false,
      'plugin:fs|mkdir': null,
      // The store reads the data folder at start: an empty one here.
      'plugin:fs|read_text_file': () => Promise.reject('No such file or directory'),
      'plugin:fs|write_text_file': (args: { path: string; data: string }) => {
        if (args.path === 'data-backup.json') backup = args.data;
        return null;
      },
    });
    await openVault();
    fireEvent.click(screen.getByText('Kayıt ekle'));
    const dialog = screen.getByRole('dialog');
    fireEvent.change(within(dialog).getByPlaceholderText('ör: Hostinger — müşteri X'), { target: { value: 'Panel' } });
    fireEvent.change(within(dialog).getByLabelText('Parola'), { target: { value: 'hunter2-secret' } });
    fireEvent.click(within(dialog).getByText('Kaydet'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull(), slow);

    const [saved] = storedVault();
    expect(saved).toMatchObject({ title: 'Panel', username: '', url: '', note: '' });
    expect(localStorage.getItem('velora:v1')).not.toContain('hunter2-secret');
    await waitFor(() => expect(backup).toContain('"vault":[{'), { timeout: 3000 });
    expect(backup).not.toContain('hunter2-secret');
    expect(await new VaultKeys(appPassword).reveal(saved.password)).toEqual({ kind: 'open', text: 'hunter2-secret' });

    expect(row('Panel')).toHaveTextContent('••••••••••');
    fireEvent.click(within(row('Panel')).getByLabelText('Göster'));
    expect(row('Panel')).toHaveTextContent('hunter2-secret');
  });

  it('ignores a save without title and user name, and fills a generated password', async () => {
    await openVault();
    fireEvent.click(screen.getByText('Kayıt ekle'));
    const dialog = screen.getByRole('dialog');
    fireEvent.change(within(dialog).getByPlaceholderText('ör: Hostinger — müşteri X'), { target: { value: '   ' } });
    fireEvent.click(within(dialog).getByLabelText('Rastgele üret'));
    const field = within(dialog).getByLabelText('Parola') as HTMLInputElement;
    expect(field.type).toBe('text');
    expect(field.value).toMatch(/^[a-km-zA-HJ-NP-Z2-9!@#$%&*]{18}$/);
    fireEvent.click(within(dialog).getByText('Kaydet'));
    await act(async () => {});
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(storedVault()).toEqual([]);
  });

  it('reads an older clear-text entry and then protects it', async () => {
    await openVault([{ title: 'Old', username: 'u', password: 'plain-old', url: '', note: '', id: 'v-old' }]);
    fireEvent.click(within(row('Old')).getByLabelText('Göster'));
    await waitFor(() => expect(row('Old')).toHaveTextContent('plain-old'), slow);
    await waitFor(() => expect(localStorage.getItem('velora:v1')).not.toContain('plain-old'), slow);
    expect(await new VaultKeys(appPassword).reveal(storedVault()[0].password)).toEqual({
      kind: 'open',
      text: 'plain-old',
    });
  });

  it('reads members of other types as text and protects such a password too', async () => {
    await openVault([{ title: 42, username: null, password: 7, id: 'v-odd' }]);
    expect(row('42')).toHaveTextContent('—');
    fireEvent.click(within(row('42')).getByLabelText('Göster'));
    await waitFor(() => expect(row('42')).toHaveTextContent('7'), slow);
    await waitFor(() => expect(storedVault()[0].password).toHaveProperty('ct'), slow);
  });

  it('marks an entry of another password and keeps it unchanged through an edit', async () => {
    const foreign = await entry('Foreign', 'theirs', new VaultKeys('another-install'));
    await openVault([foreign]);
    await waitFor(() => expect(row('Foreign')).toHaveTextContent('Bu kayıt başka bir parolayla korunuyor.'), slow);
    expect(row('Foreign')).toHaveTextContent('—');

    fireEvent.click(screen.getByText('Foreign'));
    const dialog = screen.getByRole('dialog');
    fireEvent.change(within(dialog).getByPlaceholderText('ör: Hostinger — müşteri X'), { target: { value: 'Renamed' } });
    fireEvent.click(within(dialog).getByText('Kaydet'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull(), slow);
    expect(storedVault()).toEqual([{ ...foreign, title: 'Renamed' }]);
  });

  it('opens entries of an older app password once that password is given at one of them, sealing them anew', async () => {
    const older = new VaultKeys('eski-parola');
    const salt = newVaultSalt();
    const a = await entry('Older A', 'sifre-a', older, salt);
    const b = await entry('Older B', 'sifre-b', older, salt);
    const other = await entry('Other', 'theirs', new VaultKeys('another-install'));
    await openVault([a, b, other]);
    await waitFor(() => expect(row('Older A')).toHaveTextContent('Bu kayıt başka bir parolayla korunuyor.'), slow);

    fireEvent.click(within(row('Older A')).getByText('Eski parolayla aç'));
    expect(screen.queryByRole('dialog')).toBeNull();
    const field = within(row('Older A')).getByLabelText('Kaydın korunduğu parola');
    fireEvent.change(field, { target: { value: 'yanlış-parola' } });
    fireEvent.submit(field);
    await within(row('Older A')).findByText('Parola hatalı, tekrar dene.', {}, slow);
    expect(storedVault()).toEqual([a, b, other]);

    fireEvent.change(field, { target: { value: 'eski-parola' } });
    fireEvent.submit(field);
    await waitFor(() => expect(row('Older B')).not.toHaveTextContent('başka bir parolayla'), slow);
    fireEvent.click(within(row('Older B')).getByLabelText('Göster'));
    expect(row('Older B')).toHaveTextContent('sifre-b');
    const current = new VaultKeys(appPassword);
    const [storedA, storedB, storedOther] = storedVault();
    await expect(current.reveal(storedA.password)).resolves.toEqual({ kind: 'open', text: 'sifre-a' });
    await expect(current.reveal(storedB.password)).resolves.toEqual({ kind: 'open', text: 'sifre-b' });
    expect(storedOther).toEqual(other);
    expect(row('Other')).toHaveTextContent('Bu kayıt başka bir parolayla korunuyor.');
  }, 60000);

  it('sorts by title, searches title, user name and address, and counts every entry', async () => {
    await openVault([
      { title: 'Zeta', username: 'z', password: 'a', url: '', note: '', id: 'v-z' },
      { title: 'Alpha', username: 'a', password: 'b', url: 'panel.example.com', note: 'hidden', id: 'v-a' },
    ]);
    const titles = () => screen.getAllByRole('row').slice(1).map((r) => (r as HTMLTableRowElement).cells[0].textContent);
    expect(titles()).toEqual(['Alpha', 'Zeta']);
    fireEvent.change(screen.getByPlaceholderText('Kasada ara…'), { target: { value: 'PANEL' } });
    expect(titles()).toEqual(['Alpha']);
    fireEvent.change(screen.getByPlaceholderText('Kasada ara…'), { target: { value: 'hidden' } });
    expect(titles()).toEqual([]);
    expect(screen.getByText('2 kayıt · uygulama kilidiyle korunur')).toBeInTheDocument();
  });

  it('moves the copy mark to the newest copy; each timer clears only its own mark', async () => {
    await openVault([await entry('A', 'pw-a'), await entry('B', 'pw-b')]);
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    await waitFor(() => expect(within(row('A')).getByLabelText('Göster')).toBeEnabled(), slow);
    await act(async () => {
      fireEvent.click(within(row('A')).getByLabelText('Göster'));
      fireEvent.click(within(row('B')).getByLabelText('Göster'));
    });
    await waitFor(() => expect(row('B')).toHaveTextContent('pw-b'), slow);

    vi.useFakeTimers();
    const copyButton = (label: string) => within(row(label)).getByLabelText('Parolayı kopyala');
    const marked = (label: string) => copyButton(label).classList.contains('ok');
    await act(async () => fireEvent.click(copyButton('A')));
    expect(writeText).toHaveBeenLastCalledWith('pw-a');
    expect(marked('A')).toBe(true);
    await act(async () => vi.advanceTimersByTime(600));
    await act(async () => fireEvent.click(copyButton('B')));
    expect([marked('A'), marked('B')]).toEqual([false, true]);
    await act(async () => vi.advanceTimersByTime(600)); // A's timer ends and leaves B's mark
    expect(marked('B')).toBe(true);
    await act(async () => vi.advanceTimersByTime(600));
    expect(marked('B')).toBe(false);

    await act(async () => fireEvent.click(copyButton('A')));
    await act(async () => vi.advanceTimersByTime(1000));
    await act(async () => fireEvent.click(copyButton('A')));
    await act(async () => vi.advanceTimersByTime(200)); // the first copy's timer clears the second mark
    expect(marked('A')).toBe(false);

    writeText.mockRejectedValueOnce(new Error('denied'));
    await act(async () => fireEvent.click(copyButton('B')));
    expect(marked('B')).toBe(false);
  });

  it('deletes only after the question is confirmed', async () => {
    await openVault([await entry('Gone', 'x')]);
    fireEvent.click(within(row('Gone')).getByLabelText('Sil'));
    fireEvent.click(await screen.findByText('İptal', {}, slow));
    await act(async () => {});
    expect(storedVault()).toHaveLength(1);
    fireEvent.click(within(row('Gone')).getByLabelText('Sil'));
    expect(screen.getByText('kalıcı olarak silinsin mi?', { exact: false })).toBeInTheDocument();
    const confirmBox = screen.getByText('Kaydı sil').closest('.modal-box') as HTMLElement;
    fireEvent.click(within(confirmBox).getByRole('button', { name: 'Sil' }));
    await waitFor(() => expect(storedVault()).toEqual([]), slow);
  });
});

describe('VaultScreen opened without a password', () => {
  it('asks for the app password before any password is read', async () => {
    seed([await entry('Mine', 'pw-mine')]);
    await setLockPassword(appPassword);
    // A section lock opened by fingerprint hands the screen no password.
    installFakeShell({ 'plugin:biometric|is_available': true, biometric_auth: true });
    renderVaultBehindLock();
    await screen.findByText('Parolaları açmak için uygulama parolasını gir.');
    expect(screen.queryByText('Mine')).toBeNull();
    fireEvent.change(screen.getByPlaceholderText('Parola'), { target: { value: appPassword } });
    fireEvent.click(screen.getByRole('button', { name: /Aç/ }));
    fireEvent.click(within((await screen.findByText('Mine', {}, slow)).closest('tr')!).getByLabelText('Göster'));
    await waitFor(() => expect(row('Mine')).toHaveTextContent('pw-mine'), slow);
  });
});
