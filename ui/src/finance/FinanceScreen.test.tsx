import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHttp, removeFakeHttp } from '../desktop/fakeHttp';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { applyLang } from '../frame/i18n/translate';
import { ConfirmProvider } from '../frame/ui/ConfirmProvider';
import { StoreProvider } from '../store/StoreProvider';
import type { FinanceEntry } from '../store/types';
import { FinanceScreen } from './FinanceScreen';
import { ratesKey } from './rates';

const served = { result: 'success', rates: { USD: 1, TRY: 40, EUR: 0.9 } };

function seed(finance: FinanceEntry[]) {
  const data = { notes: [], folders: [], domains: [], finance, bookmarks: [], vault: [], work: [] };
  localStorage.setItem('velora:v1', JSON.stringify(data));
}

const storedFinance = (): FinanceEntry[] => JSON.parse(localStorage.getItem('velora:v1') ?? '{}').finance ?? [];

function open(finance: FinanceEntry[] = []) {
  seed(finance);
  render(
    <LanguageProvider>
      <StoreProvider openAtOnce>
        <ConfirmProvider>
          <FinanceScreen />
        </ConfirmProvider>
      </StoreProvider>
    </LanguageProvider>,
  );
}

const card = (label: string) => screen.getAllByText(label, { selector: '.fc-label' })[0].closest('.fin-card') as HTMLElement;

function fillDialog(amount: string, kind?: 'Gider', currency?: string) {
  const dialog = screen.getByRole('dialog');
  if (kind) fireEvent.click(within(dialog).getByRole('button', { name: kind }));
  fireEvent.change(within(dialog).getByLabelText('Tutar'), { target: { value: amount } });
  if (currency) {
    fireEvent.click(within(dialog).getByRole('button', { name: 'TRY (₺)' }));
    fireEvent.click(within(dialog).getByRole('option', { name: currency }));
  }
  return dialog;
}

const tuesday: FinanceEntry = {
  id: 'f-1',
  kind: 'expense',
  amount: 250,
  currency: 'TRY',
  category: 'Hosting',
  note: 'yıllık',
  client: 'Acme',
  date: '2026-03-03',
};

beforeEach(() => applyLang('tr'));
afterEach(() => {
  vi.useRealTimers();
  removeFakeHttp();
  applyLang('tr');
});

describe('FinanceScreen', () => {
  it('adds income and an expense only with an amount above zero and totals them at the rates', async () => {
    installFakeHttp(() => served);
    open();
    await screen.findByText(/1\$ = ₺40\.00 · 1€ = ₺44\.44/);

    fireEvent.click(screen.getByRole('button', { name: /Kayıt ekle/ }));
    fillDialog('0');
    fireEvent.click(screen.getByRole('button', { name: 'Kaydet' }));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    fillDialog('1000');
    fireEvent.click(screen.getByRole('button', { name: 'Kaydet' }));
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: /Kayıt ekle/ }));
    fillDialog('100', 'Gider', 'USD ($)');
    fireEvent.click(screen.getByRole('button', { name: 'Kaydet' }));

    expect(storedFinance().map((e) => [e.kind, e.amount, e.currency])).toEqual([
      ['expense', 100, 'USD'],
      ['income', 1000, 'TRY'],
    ]);
    expect(within(card('Gelir')).getByText('₺1.000')).toBeInTheDocument();
    expect(within(card('Gider')).getByText('₺4.000')).toBeInTheDocument();
    expect(within(card('Net')).getByText('₺-3.000')).toBeInTheDocument();
    expect(within(card('Net')).getByText('$-100 · ₺1.000')).toBeInTheDocument();
    expect(screen.getByText('−$100')).toBeInTheDocument();
    expect(screen.getByText('2 kayıt · Net ₺-3.000')).toBeInTheDocument();
  });

  it('reads an amount typed with a comma, and names one that is no amount at its field without saving', async () => {
    open();
    fireEvent.click(screen.getByRole('button', { name: /Kayıt ekle/ }));
    const dialog = fillDialog('12,5x');
    fireEvent.blur(within(dialog).getByLabelText('Tutar'));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Kaydet' }));
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Tutar okunamadı. Örnek: 12,50');
    expect(storedFinance()).toEqual([]);
    fillDialog('12,50');
    expect(within(dialog).queryByRole('alert')).toBeNull();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Kaydet' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(storedFinance().map((e) => e.amount)).toEqual([12.5]);
  });

  it('does not save an entry whose day is partly typed, and saves the day once it is whole', async () => {
    open();
    fireEvent.click(screen.getByRole('button', { name: /Kayıt ekle/ }));
    const dialog = fillDialog('40');
    const [day] = within(screen.getByRole('group', { name: 'Tarih' })).getAllByRole('textbox');
    act(() => day.focus());
    for (const key of '0703202') fireEvent.keyDown(document.activeElement!, { key });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Kaydet' }));
    expect(storedFinance()).toEqual([]);
    act(() => within(screen.getByRole('group', { name: 'Tarih' })).getAllByRole('textbox')[2].focus());
    fireEvent.keyDown(document.activeElement!, { key: '6' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Kaydet' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(storedFinance().map((e) => e.date)).toEqual(['2026-03-07']);
  });

  it('keeps the rates on screen when a refresh fails, even when they never reached local storage', async () => {
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key, value) {
      if (key === ratesKey) throw new DOMException('full', 'QuotaExceededError');
      setItem.call(this, key, value);
    });
    let failing = false;
    const fake = installFakeHttp(() => (failing ? { result: 'error' } : served));
    open([{ ...tuesday, kind: 'income', currency: 'USD', amount: 10 }]);
    await screen.findByText(/1\$ = ₺40\.00/);

    failing = true;
    const refresh = screen.getByRole('button', { name: 'Kurları yenile' });
    fireEvent.click(refresh);
    expect(refresh).toBeDisabled();
    await waitFor(() => expect(refresh).toBeEnabled());
    expect(fake).toHaveBeenCalledTimes(2);
    expect(screen.getByText(/1\$ = ₺40\.00/)).toBeInTheDocument();
    expect(within(card('Gelir')).getByText('₺400')).toBeInTheDocument();
  });

  it('shows totals per currency with the warning when no rates can be had, and the refresh stays usable', async () => {
    installFakeHttp(() => new Response('<html>', { status: 502 }));
    open([tuesday, { ...tuesday, id: 'f-2', currency: 'EUR', amount: 10.5 }]);
    await screen.findByText('Kurlar alınamadı — tutarlar para birimi bazında gösteriliyor');
    expect(within(card('Gider')).getByText('₺250 · €10,5')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Kurları yenile' })).toBeEnabled();
  });

  it('drops the changes of a dialog whose Sil was pressed, and asks in the kind of the entry', async () => {
    installFakeHttp(() => served);
    open([tuesday]);
    fireEvent.click(screen.getByText('Acme — yıllık'));
    fillDialog('999');
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Sil' }));

    const question = await screen.findByRole('dialog', { name: 'Kaydı sil' });
    expect(within(question).getByText('Bu gider kaydı silinsin mi?')).toBeInTheDocument();
    fireEvent.click(within(question).getByRole('button', { name: 'İptal' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(storedFinance()).toEqual([tuesday]);

    fireEvent.click(screen.getByRole('button', { name: 'Sil' }));
    fireEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Sil' }));
    await waitFor(() => expect(storedFinance()).toEqual([]));
    expect(screen.getByText('Kayıt yok. “Kayıt ekle” ile başla.')).toBeInTheDocument();
  });

  it('starts a new entry on the day the dialog opens, also after midnight in a running window', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 5, 23, 59));
    installFakeHttp(() => served);
    open();
    const dateField = () =>
      [...within(screen.getByRole('group', { name: 'Tarih' })).getAllByRole('textbox')].map((part) => (part as HTMLInputElement).value).join('.');
    fireEvent.click(screen.getByRole('button', { name: /Kayıt ekle/ }));
    expect(dateField()).toBe('05.03.2026');
    fireEvent.click(screen.getByRole('button', { name: 'İptal' }));
    vi.setSystemTime(new Date(2026, 2, 6, 0, 1));
    fireEvent.click(screen.getByRole('button', { name: /Kayıt ekle/ }));
    expect(dateField()).toBe('06.03.2026');
  });

  it('converts into the chosen base currency and keeps the choice', async () => {
    installFakeHttp(() => served);
    applyLang('en');
    open([{ ...tuesday, kind: 'income', amount: 4000 }]);
    await screen.findByText(/1\$ = ₺40\.00/);
    fireEvent.click(screen.getByRole('button', { name: '₺ TRY' }));
    fireEvent.click(screen.getByRole('option', { name: '$ USD' }));
    expect(within(card('Income')).getByText('$100')).toBeInTheDocument();
    expect(localStorage.getItem('velora:fxbase')).toBe('USD');
    expect(screen.getByText('1 record · Net $100')).toBeInTheDocument();
    await act(async () => {});
  });
});
