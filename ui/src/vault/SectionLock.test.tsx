import { act, fireEvent, render, screen } from '@testing-library/react';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { applyLang } from '../frame/i18n/translate';
import { SectionLock, useSectionPassword } from './SectionLock';

const verifier = 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM='; // of "velora-test"

function Protected() {
  const password = useSectionPassword();
  return <div>protected, opened with {password === null ? 'Touch ID' : password}</div>;
}

function mount(hint?: string) {
  return render(
    <SectionLock title="Şifre Kasası" hint={hint}>
      <Protected />
    </SectionLock>,
  );
}

beforeEach(() => {
  applyLang('tr');
  localStorage.setItem('velora:lock', verifier);
});
afterEach(removeFakeShell);

describe('section lock', () => {
  it('shows its title and the default hint, and opens with the password it then hands to the screen', async () => {
    mount();
    expect(screen.getByText('Şifre Kasası')).toBeInTheDocument();
    expect(screen.getByText('Bu bölüm parola korumalı.')).toBeInTheDocument();
    expect(screen.queryByText(/Touch ID/)).toBeNull();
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

  it('asks Touch ID once when created inside the shell and gives no password to the screen', async () => {
    const invoke = installFakeShell({ biometric_auth: true });
    mount();
    expect(await screen.findByText('protected, opened with Touch ID')).toBeInTheDocument();
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it('offers the Touch ID button after a refusal and tries again with it', async () => {
    let answer = false;
    const invoke = installFakeShell({ biometric_auth: () => answer });
    mount();
    await act(async () => {});
    expect(screen.getByLabelText('Parola')).toBeInTheDocument();
    answer = true;
    fireEvent.click(screen.getByRole('button', { name: /Touch ID ile aç/ }));
    expect(await screen.findByText('protected, opened with Touch ID')).toBeInTheDocument();
    expect(invoke).toHaveBeenCalledTimes(2);
  });

  it('gives no password outside a section lock', () => {
    render(<Protected />);
    expect(screen.getByText('protected, opened with Touch ID')).toBeInTheDocument();
  });
});
