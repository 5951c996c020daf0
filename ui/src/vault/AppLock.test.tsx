import { act, fireEvent, render, screen } from '@testing-library/react';
import { commandsOf, installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { applyLang } from '../frame/i18n/translate';
import { AppLock } from './AppLock';

const verifier = 'nGkUYEZNGjrQw85VV+R01tZbt4D+nA59uplBSuV6QaM='; // of "velora-test"

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function mount() {
  render(
    <LanguageProvider>
      <AppLock>
        <div>the window</div>
      </AppLock>
    </LanguageProvider>,
  );
}

const field = () => screen.getByLabelText('Parola') as HTMLInputElement;
const unlockButton = () => screen.getByRole('button', { name: /Kilidi Aç|Kontrol ediliyor…/ });
const flush = () => act(async () => {});

beforeEach(() => {
  applyLang('tr');
  localStorage.setItem('velora:lock', verifier);
});
afterEach(() => {
  removeFakeShell();
  vi.useRealTimers();
});

describe('app lock in a browser', () => {
  it('starts closed with no fingerprint button and refuses an empty field', () => {
    mount();
    expect(screen.queryByText('the window')).toBeNull();
    expect(screen.getByText('Velora CRM')).toBeInTheDocument();
    expect(screen.queryByText(/Parmak izi/)).toBeNull();
    expect(unlockButton()).toBeDisabled();
    expect(field()).toHaveFocus();
  });

  it('shows the error after a wrong password, clears it on typing, and opens with the right one', async () => {
    mount();
    fireEvent.change(field(), { target: { value: 'yanlış' } });
    fireEvent.submit(field());
    expect(await screen.findByText('Parola hatalı, tekrar dene.')).toBeInTheDocument();
    expect(field()).toHaveValue('');
    expect(field()).toHaveClass('err');
    fireEvent.change(field(), { target: { value: 'velora-test' } });
    expect(screen.queryByText('Parola hatalı, tekrar dene.')).toBeNull();
    fireEvent.click(unlockButton());
    expect(await screen.findByText('the window')).toBeInTheDocument();
  });

  it('shows the checking state and ignores a second submission meanwhile', async () => {
    const pending = deferred<ArrayBuffer>();
    const derive = vi.spyOn(crypto.subtle, 'deriveBits').mockReturnValue(pending.promise);
    mount();
    fireEvent.change(field(), { target: { value: 'velora-test' } });
    fireEvent.submit(field());
    await flush();
    expect(unlockButton()).toHaveTextContent('Kontrol ediliyor…');
    expect(unlockButton()).toBeDisabled();
    fireEvent.submit(field());
    await flush();
    expect(derive).toHaveBeenCalledTimes(1);
    pending.resolve(new Uint8Array(32).buffer);
    expect(await screen.findByText('Parola hatalı, tekrar dene.')).toBeInTheDocument();
  });

  it('ends the checking state and stays closed when the check itself fails', async () => {
    vi.spyOn(crypto.subtle, 'importKey').mockRejectedValue(new Error('no Web Crypto'));
    mount();
    fireEvent.change(field(), { target: { value: 'velora-test' } });
    fireEvent.submit(field());
    await flush();
    expect(unlockButton()).toHaveTextContent('Kilidi Aç');
    expect(screen.queryByText('the window')).toBeNull();
  });

  it('switches its texts with the language toggle, keeping the title', () => {
    mount();
    fireEvent.click(screen.getByRole('button', { name: 'EN' }));
    expect(screen.getByText('Enter your password to continue')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Unlock/ })).toBeInTheDocument();
    expect(screen.getByText('Velora CRM')).toBeInTheDocument();
  });
});

describe('app lock inside the shell', () => {
  const reader = 'plugin:biometric|is_available';

  it('asks for the fingerprint at once and keeps typed text for the next lock after a fingerprint unlock', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const answers = [deferred<boolean>(), deferred<boolean>()];
    let asked = 0;
    const invoke = installFakeShell({ [reader]: true, biometric_auth: () => answers[asked++].promise });
    mount();
    await flush();
    expect(invoke).toHaveBeenCalledWith('biometric_auth', { reason: 'Velora CRM kilidini aç' });
    expect(screen.getByRole('button', { name: /Parmak iziyle aç/ })).toBeInTheDocument();
    fireEvent.change(field(), { target: { value: 'abc' } });
    answers[0].resolve(true);
    await flush();
    expect(screen.getByText('the window')).toBeInTheDocument();

    act(() => vi.advanceTimersByTime(7_200_000));
    expect(screen.queryByText('the window')).toBeNull();
    expect(field()).toHaveValue('abc');
    await flush();
    expect(asked).toBe(2);
    answers[1].resolve(false);
    await flush();
    expect(screen.queryByText('the window')).toBeNull();
    expect(screen.queryByText('Parola hatalı, tekrar dene.')).toBeNull();
  });

  it('offers neither the button nor the prompt where no reader with an enrolled finger exists', async () => {
    for (const available of [false, () => Promise.reject('Command plugin:biometric|is_available not found')]) {
      const invoke = installFakeShell({ [reader]: available, biometric_auth: true });
      const { unmount } = render(
        <LanguageProvider>
          <AppLock>
            <div>the window</div>
          </AppLock>
        </LanguageProvider>,
      );
      await flush();
      expect(commandsOf(invoke)).toEqual([reader]);
      expect(screen.queryByRole('button', { name: /Parmak iziyle aç/ })).toBeNull();
      expect(screen.queryByText('the window')).toBeNull();
      unmount();
    }
  });

  it('shows the fingerprint button in English too', async () => {
    installFakeShell({ [reader]: true, biometric_auth: false });
    mount();
    fireEvent.click(screen.getByRole('button', { name: 'EN' }));
    expect(await screen.findByRole('button', { name: /Unlock with fingerprint/ })).toBeInTheDocument();
  });

  it('re-locks two hours after the last input, not earlier', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    let asked = 0;
    installFakeShell({ [reader]: true, biometric_auth: () => asked++ === 0 });
    mount();
    await flush();
    expect(screen.getByText('the window')).toBeInTheDocument();

    const minute = 60_000;
    act(() => vi.advanceTimersByTime(119 * minute));
    fireEvent.mouseMove(window);
    act(() => vi.advanceTimersByTime(119 * minute));
    expect(screen.getByText('the window')).toBeInTheDocument();
    fireEvent.keyDown(window, { key: 'a' });
    act(() => vi.advanceTimersByTime(7_199_999));
    expect(screen.getByText('the window')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByText('the window')).toBeNull();
  });

  it('hands its closing to the store before the window goes, while the window is still there', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    installFakeShell({ [reader]: true, biometric_auth: true });
    const shownAtLock: boolean[] = [];
    const onLock = vi.fn(() => shownAtLock.push(screen.queryByText('the window') !== null));
    render(
      <LanguageProvider>
        <AppLock onLock={onLock}>
          <div>the window</div>
        </AppLock>
      </LanguageProvider>,
    );
    await flush();
    act(() => vi.advanceTimersByTime(7_200_000 - 1));
    expect(onLock).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect([shownAtLock, screen.queryByText('the window')]).toEqual([[true], null]);
  });

  it('ignores a fingerprint answer that arrives after a password unlock', async () => {
    const touch = deferred<boolean>();
    installFakeShell({ [reader]: true, biometric_auth: () => touch.promise });
    mount();
    fireEvent.change(field(), { target: { value: 'velora-test' } });
    fireEvent.submit(field());
    expect(await screen.findByText('the window')).toBeInTheDocument();
    touch.resolve(true);
    await flush();
    expect(screen.getByText('the window')).toBeInTheDocument();
  });
});
