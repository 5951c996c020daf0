import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, removeFakeShell } from '../../desktop/fakeShell';
import { LanguageProvider } from '../../frame/i18n/LanguageProvider';
import { applyLang } from '../../frame/i18n/translate';
import { StoreProvider, useStoreValue } from '../../store/StoreProvider';
import { loadSettings } from '../../store/records/settings';
import { domain, note } from '../../store/records/testFixtures';
import { checkLockPassword, setLockPassword } from '../../vault/lockPassword';
import { newVaultSalt } from '../../vault/protectedPassword';
import { VaultKeys } from '../../vault/vaultKeys';
import { SettingsDialog } from './SettingsDialog';

// Waits on key derivations (200,000 iterations each) get room while other test files run in parallel.
const slow = { timeout: 20000 };

function seed(members: Record<string, unknown[]> = {}) {
  const data = { notes: [], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [], ...members };
  localStorage.setItem('velora:v1', JSON.stringify(data));
}

function Probe() {
  const notes = useStoreValue((s) => s.notes);
  return <output data-testid="notes">{notes.map((n) => n.id).join(',')}</output>;
}

function renderDialog(props: { onToggle?: () => void; onClose?: () => void } = {}) {
  const onToggle = props.onToggle ?? vi.fn();
  const onClose = props.onClose ?? vi.fn();
  const view = render(
    <LanguageProvider>
      <StoreProvider openAtOnce>
        <SettingsDialog theme="dark" onToggle={onToggle} onClose={onClose} />
        <Probe />
      </StoreProvider>
    </LanguageProvider>,
  );
  return { ...view, onToggle, onClose };
}

const tab = (label: string) => fireEvent.click(screen.getByRole('tab', { name: label }));
const storedVault = () => JSON.parse(localStorage.getItem('velora:v1') ?? '{}').vault;

beforeEach(() => applyLang('tr'));
afterEach(() => removeFakeShell());

describe('settings dialog: general and about', () => {
  it('switches the language, the theme and launch at login', async () => {
    const invoke = installFakeShell({
      'plugin:autostart|is_enabled': true,
      'plugin:autostart|disable': null,
      'plugin:app|version': '1.4.0',
      'plugin:fs|read_text_file': () => Promise.reject('missing'),
    });
    const { onToggle } = renderDialog();
    fireEvent.click(screen.getByText('Koyu'));
    expect(onToggle).toHaveBeenCalledTimes(1);
    const launch = await screen.findByText('Etkin', {}, slow);
    fireEvent.click(launch);
    expect(screen.getByText('Devre dışı')).toBeInTheDocument();
    expect(invoke).toHaveBeenCalledWith('plugin:autostart|disable', {});

    fireEvent.click(screen.getByText('English'));
    expect(screen.getByRole('tab', { name: 'General' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByText('Türkçe')).toBeInTheDocument();
    applyLang('tr');
  });

  it('shows the version and runs one manual update check at a time', async () => {
    let finish: (value: null) => void = () => {};
    const invoke = installFakeShell({
      'plugin:app|version': '1.4.0',
      'plugin:autostart|is_enabled': false,
      'plugin:updater|check': () => new Promise((resolve) => (finish = resolve)),
      'plugin:dialog|message': 'OK',
      'plugin:fs|read_text_file': () => Promise.reject('missing'),
    });
    renderDialog();
    tab('Hakkında');
    expect(await screen.findByText('Velora 1.4.0', {}, slow)).toBeInTheDocument();
    fireEvent.click(screen.getByText('Güncellemeleri denetle'));
    const running = screen.getByText('Denetleniyor…');
    expect(running).toBeDisabled();
    fireEvent.click(running);
    expect(invoke.mock.calls.filter(([cmd]) => cmd === 'plugin:updater|check')).toHaveLength(1);
    await act(async () => finish(null));
    expect(await screen.findByText('Güncellemeleri denetle', {}, slow)).toBeEnabled();
  });

  it('says outside the desktop app that the version is shown there', async () => {
    renderDialog();
    tab('Hakkında');
    expect(await screen.findByText('Sürüm bilgisi yalnızca uygulamada görünür', {}, slow)).toBeInTheDocument();
  });
});

describe('settings dialog: app password', () => {
  const fill = (current: string, next: string, repeat: string) => {
    fireEvent.change(screen.getByLabelText('Mevcut parola'), { target: { value: current } });
    fireEvent.change(screen.getByLabelText('Yeni parola'), { target: { value: next } });
    fireEvent.change(screen.getByLabelText('Yeni parola (tekrar)'), { target: { value: repeat } });
    fireEvent.click(screen.getByText('Değiştir'));
  };

  it.each([
    ['wrong', 'abc', 'abc', 'Mevcut parola hatalı.'],
    ['old-pass', 'abc', 'abc', 'Yeni parola en az 4 karakter olmalı.'],
    ['old-pass', 'abcd', 'abce', 'Yeni parolalar eşleşmiyor.'],
  ])('refuses %j → %j / %j with %j and keeps the fields', async (current, next, repeat, message) => {
    await setLockPassword('old-pass');
    renderDialog();
    tab('Güvenlik');
    fill(current, next, repeat);
    expect(await screen.findByText(message, {}, slow)).toHaveClass('pw-err');
    expect(screen.getByLabelText('Mevcut parola')).toHaveValue(current);
    expect(await checkLockPassword('old-pass')).toBe(true);
  });

  it('changes the password, re-protects the vault and empties the fields; the new password opens every entry', async () => {
    const salt = newVaultSalt();
    const old = new VaultKeys('old-pass');
    seed({
      vault: [
        { title: 'A', username: '', password: await old.protect('alpha-pw', salt), url: '', note: '', id: 'v-a' },
        { title: 'B', username: '', password: 'bravo-clear', url: '', note: '', id: 'v-b' },
      ],
    });
    await setLockPassword('old-pass');
    renderDialog();
    tab('Güvenlik');
    fill('old-pass', 'new-pass', 'new-pass');
    expect(await screen.findByText('Parola değiştirildi.', {}, slow)).toHaveClass('pw-ok');
    expect(screen.getByLabelText('Mevcut parola')).toHaveValue('');
    expect(await checkLockPassword('new-pass')).toBe(true);
    const keys = new VaultKeys('new-pass');
    const opened = await Promise.all(storedVault().map((e: { password: unknown }) => keys.reveal(e.password)));
    expect(opened).toEqual([
      { kind: 'open', text: 'alpha-pw' },
      { kind: 'open', text: 'bravo-clear' },
    ]);
    expect(localStorage.getItem('velora:v1')).not.toContain('bravo-clear');
  });

  it('reports a failed write and keeps the old password and the old entries', async () => {
    const salt = newVaultSalt();
    const password = await new VaultKeys('old-pass').protect('alpha-pw', salt);
    const before = [{ id: 'v-a', title: 'A', username: '', password, url: '', note: '' }];
    seed({ vault: before });
    await setLockPassword('old-pass');
    renderDialog();
    tab('Güvenlik');
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      if (key === 'velora:lock') throw new Error('refused');
      setItem.call(this, key, value);
    });
    fill('old-pass', 'new-pass', 'new-pass');
    expect(await screen.findByText('Parola kaydedilemedi.', {}, slow)).toHaveClass('pw-err');
    vi.restoreAllMocks();
    expect(await checkLockPassword('old-pass')).toBe(true);
    expect(storedVault()).toEqual(before);
  });
});

describe('settings dialog: data', () => {
  it('counts every note and domain and exports the seven collections without a vault password in clear', async () => {
    const secret = await new VaultKeys('old-pass').protect('export-secret', newVaultSalt());
    seed({
      notes: [note('n-1'), note('n-2', { deleted: true }), note('n-3', { archived: true })],
      domains: [domain(1)],
      vault: [{ title: 'A', username: '', password: secret, url: '', note: '', id: 'v-a' }],
    });
    let written = '';
    const invoke = installFakeShell({
      'plugin:app|version': '1.0.0',
      'plugin:autostart|is_enabled': false,
      'plugin:dialog|save': '/home/u/velora-yedek.json',
      'plugin:fs|write_text_file': (args: { path: string; data: string }) => {
        if (args.path === '/home/u/velora-yedek.json') written = args.data;
        return null;
      },
      'plugin:fs|read_text_file': () => Promise.reject('missing'),
      'plugin:fs|mkdir': null,
    });
    renderDialog();
    tab('Veri');
    expect(screen.getByText('3 not · 1 domain')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Dışa aktar'));
    await waitFor(() => expect(written).not.toBe(''), slow);
    expect(invoke).toHaveBeenCalledWith('plugin:dialog|save', {
      defaultPath: 'velora-yedek.json',
      filters: [{ name: 'JSON', extensions: ['json'] }],
    });
    const exported = JSON.parse(written);
    expect(Object.keys(exported)).toEqual(['notes', 'folders', 'domains', 'finance', 'bookmarks', 'vault', 'work']);
    expect(exported.vault[0].password).toEqual(secret);
    expect(written).not.toContain('export-secret');
  });

  const pick = (content: string) => {
    const picker = screen.getByTestId('restore-picker') as HTMLInputElement;
    fireEvent.change(picker, { target: { files: [new File([content], 'velora-yedek.json')] } });
    return picker;
  };

  const deep = '['.repeat(100000) + ']'.repeat(100000);
  it.each([
    ['not json', 'not json'],
    ['an array', '[1, 2]'],
    ['no domains', '{"notes": []}'],
    ['a note nested 100,000 levels deep', `{"notes":[{"id":"n-deep","x":${deep}}],"domains":[]}`],
  ])('refuses a file of %s with the alert, changes nothing and restores the next file', async (_name, text) => {
    seed({ notes: [note('n-keep')] });
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    const { onClose } = renderDialog();
    tab('Veri');
    pick(text);
    await waitFor(() => expect(alert).toHaveBeenCalledWith('Geçersiz yedek dosyası.'), slow);
    expect(screen.getByTestId('notes')).toHaveTextContent('n-keep');
    expect(onClose).not.toHaveBeenCalled();
    pick(JSON.stringify({ notes: [note('n-new')], domains: [] }));
    await waitFor(() => expect(onClose).toHaveBeenCalled(), slow);
    expect(screen.getByTestId('notes')).toHaveTextContent('n-new');
  });

  it('restores only after the question, also the same file twice, and closes', async () => {
    seed({ notes: [note('n-keep')] });
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    const { onClose } = renderDialog();
    tab('Veri');
    const backup = JSON.stringify({ notes: [note('n-new')], domains: [], vault: [7, { title: 9, id: 'v-x' }] });
    const picker = pick(backup);
    await waitFor(() => expect(confirm).toHaveBeenCalledTimes(1), slow);
    expect(picker.value).toBe('');
    expect(screen.getByTestId('notes')).toHaveTextContent('n-keep');
    pick(backup);
    await waitFor(() => expect(onClose).toHaveBeenCalled(), slow);
    expect(screen.getByTestId('notes')).toHaveTextContent('n-new');
    expect(storedVault()).toEqual([{ title: '9', id: 'v-x' }]);
  });
});

describe('settings dialog: thresholds', () => {
  const fields = () => [screen.getByLabelText('Bildirim günleri'), screen.getByLabelText('Çöp günü')] as HTMLInputElement[];

  it('shows the saved days as typed, repeats kept, and sorted at the next opening', () => {
    const first = renderDialog();
    tab('Bildirimler');
    expect(fields().map((f) => f.value)).toEqual(['30, 7, 1', '30']);
    fireEvent.change(fields()[0], { target: { value: '1, 7 gün, 7, 30, x' } });
    fireEvent.change(fields()[1], { target: { value: '14' } });
    tab('Genel');
    tab('Bildirimler');
    fireEvent.click(screen.getByText('Kaydet'));
    expect(fields().map((f) => f.value)).toEqual(['1, 7, 7, 30', '14']);
    first.unmount();
    expect(loadSettings()).toMatchObject({ notifyDays: [30, 7, 1], purgeDays: 14 });

    renderDialog();
    tab('Bildirimler');
    fireEvent.change(fields()[0], { target: { value: 'harf' } });
    fireEvent.change(fields()[1], { target: { value: '0' } });
    fireEvent.click(screen.getByText('Kaydet'));
    expect(fields().map((f) => f.value)).toEqual(['30, 7, 1', '14']);
  });
});
