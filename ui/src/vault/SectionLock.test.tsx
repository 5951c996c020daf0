import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { commandsOf, installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { applyLang } from '../frame/i18n/translate';
import { SectionLock, useSectionPassword } from './SectionLock';

const verifier = 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM='; // of "velora-test"

function Protected() {
  const password = useSectionPassword();
  return <div>protected, opened with {password === null ? 'a fingerprint' : password}</div>;
}

function mount(hint?: string) {
  return render(
    <SectionLock title="Şifre Kasası" hint={hint}>
      <Protected />
    </SectionLock>,
    { wrapper: LanguageProvider },
  );
}

beforeEach(() => {
  applyLang('tr');
  localStorage.setItem('velora:lock', verifier);
});
afterEach(removeFakeShell);

const reader = 'plugin:biometric|is_available';

describe('section lock', () => {
  it('shows its title and the default hint, and opens with the password it then hands to the screen', async () => {
    mount();
    expect(screen.getByText('Şifre Kasası')).toBeInTheDocument();
    expect(screen.getByText('Bu bölüm parola korumalı.')).toBeInTheDocument();
    expect(screen.queryByText(/Parmak izi/)).toBeNull();
    const field = screen.getByLabelText('Parola');
    expect(screen.getByRole('button', { name: /Aç/ })).toBeDisabled();
    fireEvent.change(field, { target: { value: 'nope' } });
    fireEvent.submit(field);
    expect(await screen.findByText('Parola hatalı, tekrar dene.')).toBeInTheDocument();
    fireEvent.change(field, { target: { value: 'velora-test' } });
    fireEvent.submit(field);
    expect(await screen.findByText('protected, opened with velora-test')).toBeInTheDocument();
  });

  it('asks again in a new instance', async () => {
    const first = mount('Kasa parola korumalı.');
    fireEvent.change(screen.getByLabelText('Parola'), { target: { value: 'velora-test' } });
    fireEvent.submit(screen.getByLabelText('Parola'));
    await screen.findByText(/protected/);
    first.unmount();
    mount('Kasa parola korumalı.');
    expect(screen.getByText('Kasa parola korumalı.')).toBeInTheDocument();
    expect(screen.queryByText(/protected/)).toBeNull();
  });

  it('asks for the fingerprint once when created where a reader exists and gives no password to the screen', async () => {
    const invoke = installFakeShell({ [reader]: true, biometric_auth: true });
    mount();
    expect(await screen.findByText('protected, opened with a fingerprint')).toBeInTheDocument();
    expect(commandsOf(invoke)).toEqual([reader, 'biometric_auth']);
  });

  it('offers the fingerprint button after a refusal and tries again with it', async () => {
    let answer = false;
    const invoke = installFakeShell({ [reader]: true, biometric_auth: () => answer });
    mount();
    await act(async () => {});
    expect(screen.getByLabelText('Parola')).toBeInTheDocument();
    answer = true;
    fireEvent.click(screen.getByRole('button', { name: /Parmak iziyle aç/ }));
    expect(await screen.findByText('protected, opened with a fingerprint')).toBeInTheDocument();
    expect(commandsOf(invoke)).toEqual([reader, 'biometric_auth', 'biometric_auth']);
  });

  it('offers neither the button nor the prompt where the shell has no reader with an enrolled finger', async () => {
    const invoke = installFakeShell({ [reader]: false, biometric_auth: true });
    mount();
    await act(async () => {});
    expect(commandsOf(invoke)).toEqual([reader]);
    expect(screen.queryByRole('button', { name: /Parmak iziyle aç/ })).toBeNull();
    expect(screen.getByLabelText('Parola')).toBeInTheDocument();
  });

  it('throws outside a section lock instead of passing for one opened by fingerprint', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useSectionPassword())).toThrow('The section password is read outside SectionLock');
  });
});
