import { act, fireEvent, screen, within } from '@testing-library/react';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { applyLang } from '../frame/i18n/translate';
import { DomainsScreen } from './DomainsScreen';
import { domain, renderWithStore, storedDomains } from './testFixtures';

beforeEach(() => applyLang('tr'));
afterEach(() => {
  removeFakeShell();
  vi.useRealTimers();
});

function localDay(offset: number): string {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

const domainHeader = () => screen.getByText('Domain', { selector: '.table-scroll th span' }).closest('th')!;
const rowOf = (name: string) => screen.getByText(name, { selector: '.dom' }).closest('tr')!;
const shownNames = () => [...document.querySelectorAll('tbody .dom')].map((n) => n.textContent);
const check = (label: string) => fireEvent.click(screen.getByLabelText(label));
const bulkCount = () => document.querySelector('.bulk-count')?.textContent ?? null;
const searchField = () => screen.getByPlaceholderText('Domain ara…');
const type = (text: string) => fireEvent.change(searchField(), { target: { value: text } });
// The next frame, painted: a frame callback, then a task.
const painted = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
const search = async (text: string) => {
  type(text);
  await painted();
};

async function choose(trigger: string, option: string) {
  fireEvent.click(screen.getByRole('button', { name: trigger }));
  fireEvent.click(await screen.findByRole('option', { name: option }));
}

describe('DomainsScreen', () => {
  test('with no domains: zero figures, "—" totals, nothing to select, an empty upcoming panel', () => {
    renderWithStore(<DomainsScreen />);
    expect(screen.getByText('0 kayıt · 0 yenileme yaklaşıyor · —/yıl')).toBeInTheDocument();
    expect(screen.getByText('Bizde: —/yıl · Müşteride: —/yıl')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Yaklaşanlar' })).toBeInTheDocument();
    check('Tümünü seç');
    expect(screen.getByLabelText('Tümünü seç')).not.toBeChecked();
    expect(bulkCount()).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Yaklaşanlar' }));
    expect(screen.getByText('Yaklaşan yenileme yok.')).toBeInTheDocument();
    expect(document.querySelectorAll('tbody tr')).toHaveLength(0);
  });

  test('a price cell shows the price rounded to cents, as the CSV file writes it', () => {
    renderWithStore(<DomainsScreen />, [domain(1, { name: 'a.com', domainPrice: 0.1 + 0.2, hostingPrice: 19.999 })]);
    const row = within(rowOf('a.com'));
    expect(row.getByText('$0.3', { selector: 'span.price' })).toBeInTheDocument();
    expect(row.getByText('$20', { selector: 'span.price' })).toBeInTheDocument();
  });

  test('header figures, cells and the upcoming panel read the records', () => {
    renderWithStore(<DomainsScreen />, [
      domain(1, { name: 'bugun.com', domainPrice: 10, domainDate: localDay(0), hostingOwner: 'müşteride', hostingPrice: 250, hostingCurrency: 'TRY' }),
      domain(2, { name: 'gecmis.com', registrar: 'Namecheap', mailOwner: 'bizde', mailProvider: 'Promail', mailDate: localDay(-3), panelUrl: 'panel.gecmis.com' }),
      // Restored from an old backup: no currency members.
      { ...domain(3, { name: 'uzak.com', domainPrice: 5.5, domainDate: localDay(91) }), domainCurrency: undefined },
    ]);
    expect(screen.getByText('3 kayıt · 2 yenileme yaklaşıyor · $15.5 + ₺250/yıl')).toBeInTheDocument();
    expect(screen.getByText('Bizde: $15.5/yıl · Müşteride: ₺250/yıl')).toBeInTheDocument();
    const today = within(rowOf('bugun.com'));
    expect(today.getByText('Bugün')).toHaveClass('left', 'crit');
    expect(today.getByText('$10 + ₺250')).toHaveClass('price', 'total');
    // No registrar: the domain owner's chip; hosting provider empty: the hosting owner's; mail owner "yok": "—".
    expect(today.getAllByText('Bizde')[0]).toHaveClass('chip', 'ours');
    expect(today.getByText('Müşteride')).toHaveClass('chip', 'client');
    const past = within(rowOf('gecmis.com'));
    expect(past.getByText('Namecheap')).toHaveClass('prov');
    expect(past.getByText('3 gün geçti')).toHaveClass('crit');
    expect(past.getByText('—', { selector: '.price.total' })).toBeInTheDocument();
    expect(within(rowOf('uzak.com')).getByText('$5.5', { selector: 'span.price:not(.total)' })).toBeInTheDocument();
    expect(within(rowOf('uzak.com')).queryByRole('button', { name: 'Panel' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Yaklaşanlar (2)' }));
    const panel = document.querySelector('.upcoming-list') as HTMLElement;
    expect([...panel.querySelectorAll('.upcoming-row')].map((r) => r.textContent)).toEqual([
      `gecmis.comMailBizde${localDayDots(-3)}3 gün geçti`,
      `bugun.comDomainBizde${localDayDots(0)}Bugün`,
    ]);
  });

  test('the panel link opens outside through the opener, not the row', () => {
    const invoke = installFakeShell({ 'plugin:opener|open_url': null });
    renderWithStore(<DomainsScreen />, [domain(1, { name: 'a.com', panelUrl: 'javascript:alert(1)' })]);
    fireEvent.click(within(rowOf('a.com')).getByRole('button', { name: 'Panel' }));
    // The store's own reads of the data folder at start are left out.
    expect(invoke.mock.calls.filter(([cmd]) => cmd !== 'set_shell_language' && !String(cmd).startsWith('plugin:fs|'))).toEqual([
      ['plugin:opener|open_url', { url: 'https://javascript:alert(1)' }],
    ]);
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(rowOf('a.com'));
    expect(screen.getByRole('dialog', { name: 'Domain Düzenle' })).toBeInTheDocument();
  });

  test('filters and sorting, with the header arrow', async () => {
    renderWithStore(<DomainsScreen />, [
      domain(1, { name: 'beta.com', registrar: 'Spaceship', domainDate: localDay(20) }),
      domain(2, { name: 'Alfa.com', registrar: 'Namecheap', domainDate: localDay(3) }),
      domain(3, { name: 'alfa.net' }),
    ]);
    expect(shownNames()).toEqual(['Alfa.com', 'beta.com', 'alfa.net']);
    fireEvent.click(domainHeader());
    expect(shownNames()).toEqual(['Alfa.com', 'alfa.net', 'beta.com']);
    expect(domainHeader()).toHaveTextContent('Domain▲');
    fireEvent.click(domainHeader());
    expect(shownNames()).toEqual(['beta.com', 'alfa.net', 'Alfa.com']);
    expect(domainHeader()).toHaveTextContent('Domain▼');
    fireEvent.click(screen.getByText('Toplam', { selector: '.table-scroll th' }));
    expect(domainHeader()).toHaveTextContent(/^Domain$/);

    await search('ALFA');
    expect(shownNames()).toEqual(['Alfa.com', 'alfa.net']);
    await search('');
    await choose('Tüm Durumlar', 'Yaklaşan (30 gün)');
    expect(shownNames()).toEqual(['beta.com']);
    await choose('Yaklaşan (30 gün)', 'Normal');
    expect(shownNames()).toEqual(['alfa.net']);
    await choose('Normal', 'Tüm Durumlar');
    await choose('Tüm Kuruluşlar', 'Namecheap');
    expect(shownNames()).toEqual(['Alfa.com']);
  });

  test('a key in the search field shows in the field first; the table follows once that frame is painted', async () => {
    renderWithStore(<DomainsScreen />, [domain(1, { name: 'alfa.com' }), domain(2, { name: 'beta.com' }), domain(3, { name: 'alfa.net' })]);
    type('a');
    type('al');
    expect(searchField()).toHaveValue('al');
    expect(shownNames()).toHaveLength(3);
    await painted();
    expect(shownNames()).toEqual(['alfa.com', 'alfa.net']);
  });

  test('a registrar filter whose last domain went away falls back to all', async () => {
    renderWithStore(<DomainsScreen />, [domain(1, { name: 'a.com', registrar: 'Namecheap' }), domain(2, { name: 'b.com' })]);
    await choose('Tüm Kuruluşlar', 'Namecheap');
    expect(shownNames()).toEqual(['a.com']);
    fireEvent.click(rowOf('a.com'));
    fireEvent.click(screen.getByRole('button', { name: 'Sil' }));
    expect(shownNames()).toEqual(['b.com']);
    expect(screen.getByRole('button', { name: 'Tüm Kuruluşlar' })).toBeInTheDocument();
  });

  test('select-all takes the shown domains; the selection survives the search and "+1 Yıl" moves only domain dates', async () => {
    renderWithStore(<DomainsScreen />, [
      domain(1, { name: 'artik.com', domainDate: '2024-02-29', hostingOwner: 'bizde', hostingDate: '2024-02-29' }),
      domain(2, { name: 'tarihsiz.com', domainDate: null, mailOwner: 'bizde', mailDate: '2025-05-05' }),
      domain(3, { name: 'disarida.net', domainDate: '2025-01-31' }),
    ]);
    check('disarida.net seç');
    await search('.com');
    check('Tümünü seç');
    expect(bulkCount()).toBe('2 seçili');
    await search('');
    expect(screen.getByLabelText('artik.com seç')).toBeChecked();
    expect(screen.getByLabelText('disarida.net seç')).not.toBeChecked();
    expect(screen.getByLabelText('Tümünü seç')).not.toBeChecked();
    fireEvent.click(screen.getByRole('button', { name: '+1 Yıl (domain)' }));
    expect(storedDomains().map((d) => [d.domainDate, d.hostingDate, d.mailDate])).toEqual([
      ['2025-02-28', '2024-02-29', null],
      [null, null, '2025-05-05'],
      ['2025-01-31', null, null],
    ]);
    expect(bulkCount()).toBeNull();
  });

  test('the bulk delete asks, counts only existing ids and deletes hidden selected domains too', async () => {
    renderWithStore(<DomainsScreen />, [domain(1, { name: 'a.com' }), domain(2, { name: 'b.com' }), domain(3, { name: 'c.org' })]);
    check('a.com seç');
    check('c.org seç');
    check('b.com seç');
    // Deleted through its own dialog while selected: it leaves the count.
    fireEvent.click(rowOf('b.com'));
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Sil' }));
    expect(bulkCount()).toBe('2 seçili');
    await search('a.com');
    fireEvent.click(screen.getByRole('button', { name: 'Sil' }));
    const dialog = screen.getByRole('dialog', { name: 'Domainleri sil' });
    expect(dialog.querySelector('.modal-text b')).toHaveTextContent('2');
    expect(within(dialog).queryByRole('button', { name: 'Kapat' })).toBeNull();
    fireEvent.click(within(dialog).getByRole('button', { name: 'İptal' }));
    expect(bulkCount()).toBe('2 seçili');
    fireEvent.click(screen.getByRole('button', { name: 'Sil' }));
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Sil' }));
    expect(storedDomains()).toEqual([]);
    expect(bulkCount()).toBeNull();
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  test.each([
    ['tr', 1, '1 domain kaydı kalıcı olarak silinsin mi? Bu işlem geri alınamaz.'],
    ['en', 1, '1 domain record will be permanently deleted. This cannot be undone.'],
    ['en', 2, '2 domain records will be permanently deleted. This cannot be undone.'],
  ] as const)('the delete question in %s for %i, its count in bold', (lang, count, question) => {
    applyLang(lang);
    renderWithStore(<DomainsScreen />, [domain(1, { name: 'a.com' }), domain(2, { name: 'b.com' })]);
    for (const name of ['a.com', 'b.com'].slice(0, count)) check(lang === 'tr' ? `${name} seç` : `Select ${name}`);
    fireEvent.click(within(document.querySelector('.bulk-bar') as HTMLElement).getByRole('button', { name: /Sil|Delete/ }));
    const text = screen.getByRole('dialog').querySelector('.modal-text');
    expect(text).toHaveTextContent(question);
    expect(text?.querySelector('b')).toHaveTextContent(String(count));
  });

  test('switches to English', () => {
    applyLang('en');
    renderWithStore(<DomainsScreen />, [domain(1, { name: 'a.com', domainDate: localDay(12) })]);
    expect(screen.getByText('1 record · 1 renewal coming up · —/yr')).toBeInTheDocument();
    expect(screen.getByText('12 days left')).toBeInTheDocument();
    expect(screen.getByText('Domain date', { selector: '.table-scroll th' })).toBeInTheDocument();
  });
});

function localDayDots(offset: number): string {
  const [y, m, d] = localDay(offset).split('-');
  return `${d}.${m}.${y}`;
}
