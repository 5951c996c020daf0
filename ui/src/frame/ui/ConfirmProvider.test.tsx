import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { useEffect } from 'react';
import { LanguageProvider } from '../i18n/LanguageProvider';
import { applyLang } from '../i18n/translate';
import { ConfirmProvider, useConfirm, type ConfirmFunction } from './ConfirmProvider';

function Grab({ into }: { into: { confirm?: ConfirmFunction } }) {
  const confirm = useConfirm();
  useEffect(() => {
    into.confirm = confirm;
  }, [confirm, into]);
  return <button type="button">behind</button>;
}

function mount() {
  const handle: { confirm?: ConfirmFunction } = {};
  render(
    <ConfirmProvider>
      <Grab into={handle} />
    </ConfirmProvider>,
    { wrapper: LanguageProvider },
  );
  return (options: Parameters<ConfirmFunction>[0]) => {
    let answer!: Promise<boolean>;
    act(() => {
      answer = handle.confirm!(options);
    });
    return answer;
  };
}

describe('confirmation dialog', () => {
  beforeEach(() => applyLang('tr'));

  it('answers a replaced request with false and settles only the newer one', async () => {
    const ask = mount();
    const first = ask({ message: 'first question' });
    const second = ask({ message: 'second question' });
    await expect(first).resolves.toBe(false);
    expect(screen.queryByText('first question')).toBeNull();
    expect(screen.getByText('second question')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Sil' }));
    await expect(second).resolves.toBe(true);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    ['İptal', { name: 'İptal' }],
    ['the close button', { name: 'Kapat' }],
  ])('gives false for %s', async (_label, button) => {
    const ask = mount();
    const answer = ask({ message: 'm' });
    fireEvent.click(screen.getByRole('button', button));
    await expect(answer).resolves.toBe(false);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('ignores the backdrop and the keyboard', async () => {
    const ask = mount();
    const answer = ask({ message: 'still here' });
    const settled = vi.fn();
    void answer.then(settled);
    fireEvent.click(document.querySelector('.modal-overlay')!);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    fireEvent.keyDown(document.body, { key: 'Enter' });
    await Promise.resolve();
    expect(settled).not.toHaveBeenCalled();
    expect(screen.getByText('still here')).toBeInTheDocument();
  });

  it.each([
    [undefined, 'pill-btn danger-btn'],
    [true, 'pill-btn danger-btn'],
    [false, 'pill-btn primary'],
  ])('styles the confirming button for danger %s', (danger, className) => {
    const ask = mount();
    void ask({ message: 'm', danger, confirmLabel: 'Onayla' });
    expect(screen.getByRole('button', { name: 'Onayla' })).toHaveClass(className, { exact: true });
  });

  it('falls back to the default title and label, in the current language', () => {
    applyLang('en');
    const ask = mount();
    void ask({ message: 'm' });
    expect(screen.getByText('Are you sure?')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Delete' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeInTheDocument();
  });

  it('throws outside a provider instead of refusing every question', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useConfirm())).toThrow('The confirm dialog is used outside ConfirmProvider');
  });
});
