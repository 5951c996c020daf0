import { fireEvent, screen, waitFor } from '@testing-library/react';
import { installFakeHttp, removeFakeHttp } from '../desktop/fakeHttp';
import { applyLang } from '../frame/i18n/translate';
import { DomainImportDialog } from './DomainImportDialog';
import { domain, renderWithStore, storedDomains } from './testFixtures';

beforeEach(() => applyLang('tr'));
afterEach(() => removeFakeHttp());

const expiring = (date: string, registrar?: string) => ({
  events: [{ eventAction: 'expiration', eventDate: date }],
  entities: registrar ? [{ roles: ['registrar'], vcardArray: ['vcard', [['fn', {}, 'text', registrar]]] }] : [],
});

const tags = () => [...document.querySelectorAll('.imp-row')].map((r) => [r.querySelector('.imp-name')?.textContent, r.querySelector('.imp-tag')?.textContent]);
const paste = (text: string) => fireEvent.change(screen.getByRole('textbox'), { target: { value: text } });
const press = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));

describe('DomainImportDialog', () => {
  test('looks up the new names, offers a retry for the unreachable and adds every row that is not already there', async () => {
    let reachable = false;
    const http = installFakeHttp((url) => {
      if (url.endsWith('/bulundu.com')) return expiring('2027-05-01T10:00:00Z', 'Reg A.Ş.');
      if (url.endsWith('/yok.com.tr')) return new Response('', { status: 404 });
      if (url.endsWith('/uzak.net')) return reachable ? expiring('2028-01-01') : new Response('', { status: 503 });
      throw new Error(`unexpected ${url}`);
    });
    const onClose = vi.fn();
    renderWithStore(<DomainImportDialog onClose={onClose} />, [domain(7, { name: 'Mevcut.com' })]);
    expect(screen.getByRole('button', { name: '0 domain bul' })).toBeDisabled();
    paste('bulundu.com\nhttps://www.BULUNDU.com/x\tmevcut.com;yok.com.tr, uzak.net\nbozuk');
    press('4 domain bul');
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(screen.getByRole('status')).toHaveTextContent('Aranıyor… 0/3');
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('1 tarih bulundu · 1 domaine ulaşılamadı'), { timeout: 8000 });
    expect(tags()).toEqual([
      ['bulundu.com', '01.05.2027'],
      ['mevcut.com', 'zaten var'],
      ['yok.com.tr', 'kayıtta bulunamadı'],
      ['uzak.net', 'bağlanılamadı'],
    ]);
    // The 404 is not tried again; the 503 three times.
    expect(http.mock.calls.filter(([u]) => u.endsWith('/yok.com.tr'))).toHaveLength(1);
    expect(http.mock.calls.filter(([u]) => u.endsWith('/uzak.net'))).toHaveLength(3);

    reachable = true;
    press('Tekrar dene');
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('2 domainin tarihi bulundu.'));
    press('3 domaini ekle');
    expect(onClose).toHaveBeenCalledTimes(1);
    const added = storedDomains().slice(1);
    expect(added.map((d) => [d.id, d.name, d.registrar, d.domainDate])).toEqual([
      [8, 'bulundu.com', 'Reg A.Ş.', '2027-05-01'],
      [9, 'yok.com.tr', null, null],
      [10, 'uzak.net', null, '2028-01-01'],
    ]);
    expect(Object.keys(added[1]).sort()).toEqual(
      ['id', 'name', 'registrar', 'domainOwner', 'domainPrice', 'domainCurrency', 'domainDate', 'hostingProvider', 'hostingOwner', 'hostingPrice', 'hostingCurrency', 'hostingDate', 'mailProvider', 'mailOwner', 'mailPrice', 'mailCurrency', 'mailDate', 'notes', 'whatsapp'].sort(),
    );
  });

  test('names all already there: no request, 0 found, nothing to add', async () => {
    const http = installFakeHttp(() => ({}));
    renderWithStore(<DomainImportDialog onClose={() => {}} />, [domain(1, { name: 'a.com' })]);
    paste('A.com');
    press('1 domain bul');
    await screen.findByText('0 domainin tarihi bulundu. Bulunamayanları sonra elle girebilirsin.');
    expect(screen.getByRole('button', { name: '0 domaini ekle' })).toBeDisabled();
    expect(http).not.toHaveBeenCalled();
  });

  test('"Vazgeç" while looking up adds nothing and starts no further look-up', async () => {
    const pending: (() => void)[] = [];
    const http = installFakeHttp(() => new Promise((resolve) => pending.push(() => resolve(expiring('2030-01-01')))));
    const onClose = vi.fn();
    const view = renderWithStore(<DomainImportDialog onClose={onClose} />);
    paste('a.com\nb.com\nc.com\nd.com\ne.com');
    press('5 domain bul');
    await waitFor(() => expect(http).toHaveBeenCalledTimes(3));
    press('Vazgeç');
    expect(onClose).toHaveBeenCalledTimes(1);
    view.unmount();
    pending.forEach((answer) => answer());
    await new Promise((r) => setTimeout(r, 20));
    expect(http).toHaveBeenCalledTimes(3);
    expect(storedDomains()).toEqual([]);
  });
});
