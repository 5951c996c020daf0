import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { applyLang } from '../frame/i18n/translate';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { resetStorageHealth } from '../desktop/storageHealth';
import { AppLock } from './AppLock';
import { FirstRunGate } from './FirstRunGate';
import { forgetLockFileCopy } from './lockPassword';
import { firstRunMessage } from './SetMasterPassword';

beforeEach(() => applyLang('tr'));

describe('first-run rules', () => {
  it.each([
    ['12345', '12345', 'Parola en az 6 karakter olmalı.'],
    ['123456', '123457', 'Parolalar eşleşmiyor.'],
    ['12345', 'farklı', 'Parola en az 6 karakter olmalı.'],
    ['', '', 'Parola en az 6 karakter olmalı.'],
    ['      ', '      ', null],
    ['parola', 'parola', null],
  ])('%j / %j gives %j', (password, repeat, message) => {
    expect(firstRunMessage(password, repeat)).toBe(message);
  });
});

describe('first-run gate', () => {
  function mount() {
    render(
      <LanguageProvider>
        <FirstRunGate>
          <div>inside the gate</div>
        </FirstRunGate>
      </LanguageProvider>,
    );
  }
  const fill = (password: string, repeat: string) => {
    fireEvent.change(screen.getByLabelText('Yeni parola'), { target: { value: password } });
    fireEvent.change(screen.getByLabelText('Parola tekrar'), { target: { value: repeat } });
  };
  const save = () => fireEvent.click(screen.getByRole('button', { name: /Parolayı Kaydet/ }));

  it('passes at once when a password is stored', () => {
    localStorage.setItem('velora:lock', 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM=');
    mount();
    expect(screen.getByText('inside the gate')).toBeInTheDocument();
  });

  it('shows the message on both fields until either is edited', () => {
    mount();
    expect(screen.getByRole('button', { name: /Parolayı Kaydet/ })).toBeEnabled();
    save();
    expect(screen.getByText('Parola en az 6 karakter olmalı.')).toBeInTheDocument();
    expect(screen.getByLabelText('Yeni parola')).toHaveClass('err');
    expect(screen.getByLabelText('Parola tekrar')).toHaveClass('err');
    fireEvent.change(screen.getByLabelText('Parola tekrar'), { target: { value: 'x' } });
    expect(screen.queryByText('Parola en az 6 karakter olmalı.')).toBeNull();
    expect(screen.getByLabelText('Yeni parola')).not.toHaveClass('err');
  });

  it('stores the verifier and hands over', async () => {
    mount();
    fill('velora-test', 'velora-test');
    save();
    expect(screen.getByRole('button', { name: /Kaydediliyor…/ })).toBeDisabled();
    await screen.findByText('inside the gate');
    expect(localStorage.getItem('velora:lock')).toBe('nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM=');
  });

  it('stays on the first-run screen when the password could not be stored', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('refused');
    });
    mount();
    fill('velora-test', 'velora-test');
    save();
    await screen.findByText('Parola kaydedilemedi.');
    expect(screen.queryByText('inside the gate')).toBeNull();
    expect(screen.getByRole('button', { name: /Parolayı Kaydet/ })).toBeEnabled();
  });

  it('follows the language switch on the first-run screen', async () => {
    mount();
    fireEvent.click(screen.getByRole('button', { name: 'EN' }));
    await waitFor(() => expect(screen.getByText('Set your master password')).toBeInTheDocument());
    expect(screen.getByRole('button', { name: 'EN' })).toHaveClass('on');
    expect(localStorage.getItem('velora:lang')).toBe('en');
    act(() => applyLang('tr'));
  });
});

describe('first-run gate inside the shell', () => {
  const verifier = 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM=';
  beforeEach(() => {
    forgetLockFileCopy();
    resetStorageHealth();
  });
  afterEach(removeFakeShell);

  // A data folder whose verifier file holds `file`; `writes` says whether it takes a write.
  function shellWith(file: string | null, writes: boolean) {
    installFakeShell({
      'plugin:fs|mkdir': null,
      'plugin:fs|read_text_file': () => {
        if (file === null) throw 'cannot read app-lock.txt: No such file or directory';
        return file;
      },
      'plugin:fs|write_text_file': () => {
        if (!writes) throw 'cannot write app-lock.txt: Read-only file system';
        return null;
      },
      'plugin:biometric|is_available': false,
    });
    render(
      <LanguageProvider>
        <FirstRunGate>
          <AppLock>
            <div>inside the gate</div>
          </AppLock>
        </FirstRunGate>
      </LanguageProvider>,
    );
  }

  it('shows the lock screen, never the first-run screen, for a verifier that only the file still holds', async () => {
    shellWith(verifier, true);
    expect(screen.queryByText('Ana parolanı belirle')).toBeNull();
    await screen.findByText('Devam etmek için parolanı gir');
    expect(screen.queryByText('Ana parolanı belirle')).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(localStorage.getItem('velora:lock')).toBe(verifier);
  });

  it('says on the lock screen that changes cannot be saved when the data folder takes no write', async () => {
    shellWith(verifier, false);
    await screen.findByText('Devam etmek için parolanı gir');
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Değişiklikler kaydedilemiyor: veriler diske yazılamıyor (disk dolu ya da salt okunur olabilir).',
    );
  });

  it('shows the first-run screen when neither copy exists', async () => {
    shellWith(null, true);
    await screen.findByText('Ana parolanı belirle');
  });
});
