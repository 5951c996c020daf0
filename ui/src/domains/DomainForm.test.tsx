import { act, fireEvent, screen, within } from '@testing-library/react';
import { applyLang } from '../frame/i18n/translate';
import type { Domain } from '../store/types';
import { DomainForm } from './DomainForm';
import { domain, renderWithStore, storedDomains } from './testFixtures';

beforeEach(() => applyLang('tr'));
afterEach(() => vi.useRealTimers());

function open(initial?: Domain, stored: Domain[] = initial ? [initial] : []) {
  const onClose = vi.fn();
  renderWithStore(<DomainForm initial={initial} onClose={onClose} />, stored);
  return onClose;
}

const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });
const typeIn = (placeholder: string, value: string) =>
  fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
const dateParts = (label: string) => [...screen.getByRole('group', { name: label }).querySelectorAll<HTMLInputElement>('input.df-part')];
const shownDate = (label: string) => dateParts(label).map((part) => part.value);
const keys = (input: HTMLElement, digits: string) => {
  act(() => input.focus());
  for (const key of digits) fireEvent.keyDown(document.activeElement!, { key });
};
const press = (name: string) => fireEvent.click(screen.getByRole('button', { name }));
const section = (word: string) => screen.getByText(word, { selector: '.form-sec-h span' }).closest('.form-sec') as HTMLElement;
const owner = (word: string, label: string) =>
  fireEvent.click(within(section(word)).getByRole('button', { name: label }));

describe('DomainForm', () => {
  test('a new form: hosting and mail show only provider and owner until an owner is chosen', () => {
    open();
    expect(screen.getByRole('dialog', { name: 'Yeni Domain Ekle' })).toBeInTheDocument();
    expect(screen.getByPlaceholderText('örn: ornekajans.com.tr')).toHaveFocus();
    expect(within(section('Domain')).getByRole('button', { name: 'Bizde' })).toHaveClass('on');
    expect(within(section('Domain')).queryByRole('button', { name: 'Yok' })).toBeNull();
    expect(within(section('Hosting')).getByRole('button', { name: 'Yok' })).toHaveClass('on');
    expect(screen.queryByLabelText('Hosting Ücret')).toBeNull();
    expect(screen.queryByLabelText('Hosting Tarihi')).toBeNull();
    owner('Hosting', 'Bizde');
    expect(screen.getByLabelText('Hosting Ücret')).toHaveValue('');
    expect(screen.getByLabelText('Hosting Ücret')).toHaveAttribute('placeholder', '0.00');
    expect(shownDate('Hosting Tarihi')).toEqual(['', '', '']);
    expect(screen.queryByRole('button', { name: 'Sil' })).toBeNull();
  });

  test('a blank name does not save; texts are stored as typed and emptied fields as null or 0', () => {
    const onClose = open();
    typeIn('örn: ornekajans.com.tr', '   ');
    press('Kaydet');
    expect(onClose).not.toHaveBeenCalled();
    expect(storedDomains()).toEqual([]);

    typeIn('örn: ornekajans.com.tr', ' Örnek Ajans ');
    typeIn('örn: Namecheap, Spaceship', 'x');
    typeIn('örn: Namecheap, Spaceship', '');
    type('Domain Ücret', '12.50');
    owner('Mail', 'Müşteride');
    type('Mail Ücret', '-5');
    type('Mail Ücret', '');
    owner('Hosting', 'Bizde');
    type('Hosting Ücret', '-5');
    typeIn('5xx xxx xx xx', '532 000 00 00');
    typeIn('https://panel.ornekhost.com:2083', 'panel');
    typeIn('https://panel.ornekhost.com:2083', '');
    press('Kaydet');
    expect(onClose).toHaveBeenCalledTimes(1);
    const [saved] = storedDomains();
    expect(saved).toMatchObject({
      id: 1,
      name: ' Örnek Ajans ',
      registrar: null,
      domainPrice: 12.5,
      hostingOwner: 'bizde',
      hostingPrice: -5,
      mailOwner: 'müşteride',
      mailPrice: 0,
      whatsapp: '532 000 00 00',
      panelUrl: null,
    });
    // A new record's members in their order, the id given by the store last.
    expect(Object.keys(saved)).toEqual([
      'name', 'registrar', 'domainOwner', 'domainPrice', 'domainCurrency', 'domainDate',
      'hostingProvider', 'hostingOwner', 'hostingPrice', 'hostingCurrency', 'hostingDate',
      'mailProvider', 'mailOwner', 'mailPrice', 'mailCurrency', 'mailDate',
      'notes', 'whatsapp', 'nameservers', 'ip', 'panelUrl', 'id',
    ]);
  });

  test.each([
    ['12,50', 12.5],
    ['12.50', 12.5],
    ['12', 12],
  ])('a price typed as %j stores %d', (text, price) => {
    open();
    typeIn('örn: ornekajans.com.tr', 'a.com');
    type('Domain Ücret', text);
    press('Kaydet');
    expect(storedDomains()[0].domainPrice).toBe(price);
  });

  test.each([
    ['tr', 'Domain Ücret', '12,5', 'Tutar okunamadı. Örnek: 12,50', 'Kaydet'],
    ['en', 'Domain fee', '12.5', "Can't read the amount. Example: 12.50", 'Save'],
  ] as const)('in %s a stored price shows its decimal mark and a dot before three digits is refused', (lang, label, shown, message, save) => {
    applyLang(lang);
    const onClose = open(domain(1, { domainPrice: 12.5 }));
    expect(screen.getByLabelText(label)).toHaveValue(shown);
    type(label, '1.250');
    expect(screen.getByRole('alert')).toHaveTextContent(message);
    press(save);
    expect([onClose.mock.calls.length, storedDomains()[0].domainPrice]).toEqual([0, 12.5]);
    type(label, '1250');
    press(save);
    expect(storedDomains()[0].domainPrice).toBe(1250);
  });

  test('a price that is no amount is named at its field and nothing is saved until it reads', () => {
    const onClose = open();
    typeIn('örn: ornekajans.com.tr', 'a.com');
    type('Domain Ücret', '12,5x');
    expect(screen.getByRole('alert')).toHaveTextContent('Tutar okunamadı. Örnek: 12,50');
    expect(screen.getByLabelText('Domain Ücret')).toHaveAttribute('aria-invalid', 'true');
    press('Kaydet');
    expect([onClose.mock.calls.length, storedDomains()]).toEqual([0, []]);
    type('Domain Ücret', '12,5');
    expect(screen.queryByRole('alert')).toBeNull();
    // A hidden price no longer counts: "Yok" sets it to 0.
    owner('Hosting', 'Bizde');
    type('Hosting Ücret', 'on iki');
    owner('Hosting', 'Yok');
    press('Kaydet');
    expect(storedDomains()[0]).toMatchObject({ domainPrice: 12.5, hostingPrice: 0 });
  });

  test('"Yok" drops price and date but keeps provider and currency', async () => {
    const initial = domain(4, {
      name: 'a.com',
      hostingOwner: 'bizde',
      hostingProvider: 'Hostinger',
      hostingPrice: 12,
      hostingCurrency: 'EUR',
      hostingDate: '2025-03-01',
      ip: '192.0.2.1',
    });
    open(initial);
    owner('Hosting', 'Yok');
    expect(screen.queryByLabelText('Hosting Ücret')).toBeNull();
    press('Kaydet');
    expect(storedDomains()[0]).toEqual({
      ...initial,
      hostingOwner: 'yok',
      hostingPrice: 0,
      hostingDate: null,
    });
  });

  test('year buttons add up from the shown date, or from today', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2028, 1, 29, 9, 0));
    open(domain(1, { name: 'a.com', domainDate: '2024-02-29' }));
    const years = (word: string, n: string) => fireEvent.click(within(section(word)).getByRole('button', { name: n }));
    years('Domain', '+1 Yıl');
    expect(shownDate('Domain Tarihi')).toEqual(['28', '02', '2025']);
    years('Domain', '+3 Yıl');
    expect(shownDate('Domain Tarihi')).toEqual(['28', '02', '2028']);
    expect(within(section('Domain')).getAllByRole('button', { name: /Yıl$/ }).map((b) => b.textContent)).toEqual([
      '+1 Yıl',
      '+2 Yıl',
      '+3 Yıl',
      '+5 Yıl',
    ]);
    owner('Mail', 'Bizde');
    years('Mail', '+1 Yıl');
    expect(shownDate('Mail Tarihi')).toEqual(['28', '02', '2029']);
  });

  test('an untouched date shows empty and saves none; a partly typed one is named and keeps the form open', () => {
    const onClose = open();
    typeIn('örn: ornekajans.com.tr', 'a.com');
    expect(shownDate('Domain Tarihi')).toEqual(['', '', '']);
    expect(dateParts('Domain Tarihi').map((part) => part.placeholder)).toEqual(['gg', 'aa', 'yyyy']);
    owner('Hosting', 'Bizde');
    keys(dateParts('Hosting Tarihi')[0], '3101');
    act(() => (document.activeElement as HTMLElement).blur());
    press('Kaydet');
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('alert')).toHaveTextContent('Tarih eksik ya da geçersiz. Örnek: 31.01.2025');
    // "Yok" takes the unfinished date away with the field.
    owner('Hosting', 'Yok');
    expect(screen.queryByRole('alert')).toBeNull();
    press('Kaydet');
    expect(onClose).toHaveBeenCalled();
    expect(storedDomains()).toEqual([expect.objectContaining({ name: 'a.com', domainDate: null, hostingDate: null })]);
  });

  test('digits typed in a row fill the whole date, and a year button goes on from it', () => {
    const onClose = open(domain(1, { name: 'a.com', domainDate: '2024-05-01' }));
    const [day] = dateParts('Domain Tarihi');
    // Typing into a whole part starts it again.
    keys(day, '0903202');
    expect(shownDate('Domain Tarihi')).toEqual(['09', '03', '202']);
    fireEvent.click(within(section('Domain')).getByRole('button', { name: '+1 Yıl' }));
    // The button goes on from the last whole date the field held (09.03.2024), replacing the unfinished entry.
    expect(shownDate('Domain Tarihi')).toEqual(['09', '03', '2025']);
    keys(day, '09032026');
    expect(shownDate('Domain Tarihi')).toEqual(['09', '03', '2026']);
    press('Kaydet');
    expect(onClose).toHaveBeenCalled();
    expect(storedDomains()[0].domainDate).toBe('2026-03-09');
  });

  test('"İptal" leaves the record as it was; "Sil" deletes at once', () => {
    const initial = domain(2, { name: 'a.com', notes: 'eski' });
    const onClose = open(initial, [domain(1), initial]);
    expect(screen.getByRole('dialog', { name: 'Domain Düzenle' })).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText('Ek notlar…'), { target: { value: 'yeni' } });
    press('İptal');
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(storedDomains()[1].notes).toBe('eski');
    press('Sil');
    expect(storedDomains().map((d) => d.id)).toEqual([1]);
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  test('in English the captions change while the section words and fixed captions stay', () => {
    applyLang('en');
    open();
    expect(screen.getByRole('dialog', { name: 'Add New Domain' })).toBeInTheDocument();
    expect(screen.getByText('Domain provider')).toBeInTheDocument();
    expect(screen.getByText('Hosting', { selector: '.form-sec-h span' })).toBeInTheDocument();
    expect(screen.getByText('WhatsApp')).toBeInTheDocument();
    expect(screen.getByText('Nameserver')).toBeInTheDocument();
    expect(screen.getByText('Panel URL')).toBeInTheDocument();
    expect(screen.getByText('+1 Year')).toBeInTheDocument();
    expect(screen.getByText('+2 Years')).toBeInTheDocument();
  });
});
