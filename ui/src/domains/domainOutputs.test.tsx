import { render, screen } from '@testing-library/react';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { applyLang } from '../frame/i18n/translate';
import { domainsCsv, exportDomainsCsv } from './domainCsv';
import { DomainPrintReport } from './DomainPrintReport';
import { importedDomain } from './importRows';
import { addDomain } from '../store/records/domainOperations';
import { expectedCsv, expectedFormAdded, expectedImportAdded, storedDomains } from '../store/records/domainOutputs.fixture';
import { parseStoreObject, readStoreObject } from '../store/saving/storeFile';
import { storeState } from '../store/records/testFixtures';
import { emptyDomain } from './domainRecord';
import { domain } from './testFixtures';

beforeEach(() => applyLang('tr'));
afterEach(() => {
  removeFakeShell();
  vi.restoreAllMocks();
});

const trHeader =
  '"Domain","Kuruluş","D.Ücret","Domain Tarihi","Hosting","H.Ücret","Hosting Tarihi","Mail","M.Ücret","Mail Tarihi","Nameserver","IP","Panel"';

describe('CSV', () => {
  test('no domains: the header line alone, without a line feed', () => {
    expect(domainsCsv([])).toBe(trHeader);
  });

  test('byte for byte: quotes doubled, commas and line breaks kept, fees with their codes, store order', () => {
    const records = [
      domain(2, {
        name: 'Ajans "Mavi", Ltd',
        registrar: 'Name,cheap',
        domainPrice: 12.5,
        domainCurrency: 'EUR',
        domainDate: '2026-02-28',
        hostingProvider: 'Host\nCo',
        hostingPrice: 0,
        hostingDate: '2026-05-01',
        mailProvider: 'Promail',
        mailPrice: -3,
        nameservers: 'ns1.a.com, ns2.a.com',
        ip: '192.0.2.1',
        panelUrl: 'https://panel.a.com',
      }),
      // Added by the import, restored without currency members.
      { ...importedDomain({ name: 'b.com', status: 'yok', expiry: null, registrar: null }), id: 1, hostingPrice: 9, hostingCurrency: undefined } as never,
    ];
    expect(domainsCsv(records)).toBe(
      `${trHeader}\n` +
        '"Ajans ""Mavi"", Ltd","Name,cheap","12.5 EUR","2026-02-28","Host\nCo","","2026-05-01","Promail","","","ns1.a.com, ns2.a.com","192.0.2.1","https://panel.a.com"\n' +
        '"b.com","","","","","9 USD","","","","","","",""',
    );
  });

  test('text that starts like a formula is written behind an apostrophe, the numbers the app writes are not', () => {
    const record = domain(1, {
      name: '=1+1.com',
      registrar: '=HYPERLINK("https://x.example","tıkla")',
      domainPrice: 0.1 + 0.2,
      domainDate: '2026-02-28',
      hostingProvider: '+90 host',
      hostingPrice: 19.999,
      hostingDate: '-1',
      mailProvider: '@mail',
      mailPrice: 4,
      nameservers: '\tns1.a.com',
      ip: '\r192.0.2.1',
      panelUrl: 'https://panel.a.com/?q=-1&x=@',
    });
    expect(domainsCsv([record]).split('\n')[1]).toBe(
      `"'=1+1.com","'=HYPERLINK(""https://x.example"",""tıkla"")","0.3 USD","2026-02-28","'+90 host","20 USD","'-1",` +
        `"'@mail","4 USD","","'\tns1.a.com","'\r192.0.2.1","https://panel.a.com/?q=-1&x=@"`,
    );
  });

  test('the English interface writes the English headers, the fixed ones unchanged', () => {
    applyLang('en');
    expect(domainsCsv([])).toBe(
      '"Domain","Provider","D.Fee","Domain date","Hosting","H.Fee","Hosting date","Mail","M.Fee","Mail date","Nameserver","IP","Panel"',
    );
  });

  test('goes through the save dialog as domainler.csv with the CSV filter', async () => {
    const writes: unknown[] = [];
    const invoke = installFakeShell({
      'plugin:dialog|save': '/tmp/x.csv',
      'plugin:fs|write_text_file': (args: unknown) => writes.push(args),
    });
    exportDomainsCsv([]);
    await vi.waitFor(() => expect(writes).toHaveLength(1));
    expect(invoke.mock.calls[0]).toEqual([
      'plugin:dialog|save',
      { defaultPath: 'domainler.csv', filters: [{ name: 'CSV', extensions: ['csv'] }] },
    ]);
    expect(writes).toEqual([{ path: '/tmp/x.csv', data: trHeader }]);
  });
});

describe('print report', () => {
  test('all domains by name in the locale order, dashes for what is missing', () => {
    render(
      <DomainPrintReport
        domains={[
          domain(1, { name: 'Zeta.com', registrar: 'Reg', domainDate: '2026-02-28', domainPrice: 5 }),
          domain(2, { name: 'alfa.com', mailProvider: 'Promail', hostingProvider: 'Host', hostingDate: '2026-01-02' }),
        ]}
        total="$5"
        bizde="$5"
        musteride="—"
      />,
      { wrapper: LanguageProvider },
    );
    const report = document.body.querySelector(':scope > .print-report') as HTMLElement;
    expect(report).not.toBeNull();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Domain / Hosting / Mail Raporu');
    expect(report.querySelector('.pr-sub')).toHaveTextContent('2 kayıt · $5/yıl · Bizde $5 · Müşteride —');
    const rows = [...report.querySelectorAll('tbody tr')].map((tr) => [...tr.children].map((td) => td.textContent));
    expect(rows).toEqual([
      ['alfa.com', '—', '—', 'Host', '02.01.2026', '—', '—'],
      ['Zeta.com', 'Reg', '28.02.2026', '—', '—', '—', '$5'],
    ]);
  });

  // The system's locale stands in as the default of every collator made without one.
  const SystemCollator = Intl.Collator;
  test.each([
    ['tr', 'C', ['alan.com', 'Alpha.com', 'Çarşı.com', 'ılık.com', 'ilk.com', 'İstanbul.net']],
    ['tr', 'en-US', ['alan.com', 'Alpha.com', 'Çarşı.com', 'ılık.com', 'ilk.com', 'İstanbul.net']],
    ['en', 'tr', ['alan.com', 'Alpha.com', 'Çarşı.com', 'ilk.com', 'İstanbul.net', 'ılık.com']],
    ['en', 'C', ['alan.com', 'Alpha.com', 'Çarşı.com', 'ilk.com', 'İstanbul.net', 'ılık.com']],
  ] as const)('in %s the report sorts by that language under the system locale %s', (lang, system, expected) => {
    const names = ['ilk.com', 'Alpha.com', 'İstanbul.net', 'alan.com', 'ılık.com', 'Çarşı.com'];
    // C orders capitals first.
    const systemLocale = system === 'C' ? 'en-US-u-kf-upper' : system;
    vi.spyOn(Intl, 'Collator').mockImplementation(function (locales?: string | string[], options?: Intl.CollatorOptions) {
      return new SystemCollator(locales ?? systemLocale, options);
    } as unknown as typeof Intl.Collator);
    applyLang(lang);
    render(<DomainPrintReport domains={names.map((name, i) => domain(i + 1, { name }))} total="—" bizde="—" musteride="—" />, {
      wrapper: LanguageProvider,
    });
    const report = document.body.querySelector(':scope > .print-report') as HTMLElement;
    const shown = [...report.querySelectorAll('tbody tr')].map((tr) => tr.children[0].textContent);
    expect(shown).toEqual(expected.map(String));
  });
});

describe('the files and records made from the domain members', () => {
  const stored = JSON.stringify({ notes: [], folders: [], domains: storedDomains });
  const read = readStoreObject(parseStoreObject(stored)!)!.domains;

  test.each(['tr', 'en'] as const)('the CSV in %s is byte for byte what it was', (lang) => {
    applyLang(lang);
    expect(domainsCsv(read)).toBe(expectedCsv[lang]);
  });

  test('a record saved from the form and one added by the import keep their members and order', () => {
    const state = storeState({ domains: read });
    const draft = { ...emptyDomain, name: ' yeni.com ', registrar: 'Namecheap', domainPrice: 9.99, hostingOwner: 'bizde' as const, hostingDate: '2027-05-05' };
    expect(JSON.stringify(addDomain(state, draft).domains.at(-1))).toBe(expectedFormAdded);
    const row = { name: 'bulk.com', registrar: null, expiry: '2027-06-01', status: 'bulundu' } as const;
    expect(JSON.stringify(addDomain(state, importedDomain(row)).domains.at(-1))).toBe(expectedImportAdded);
  });
});
