import { installFakeHttp, removeFakeHttp } from '../desktop/fakeHttp';
import { namesFromPaste, normalizeDomain } from './normalizeDomain';
import {
  lookupDomain,
  rdapBase,
  rdapLookupOnce,
  rdapRegistrar,
  runLookupPool,
  toIsoDay,
  type LookupResult,
} from './rdap';
import { withTimeZone } from './testFixtures';

afterEach(() => {
  removeFakeHttp();
  vi.useRealTimers();
});

describe('normalizeDomain', () => {
  test.each([
    ['example.com', 'example.com'],
    ['  Example.COM \t', 'example.com'],
    ['\u00A0\uFEFFornek.com.tr\r\n', 'ornek.com.tr'],
    ['https://user:pw@www.Example.com:8443/path/x?q=1', 'example.com'],
    ['HTTP://WWW.ISTANBUL.COM', 'istanbul.com'],
    ['www.example.com', 'example.com'],
    ['www.www.example.com', 'www.example.com'],
    ['info@musteri.net', 'musteri.net'],
    ['a@b@son.org', 'son.org'],
    ['example.com.', 'example.com'],
    ['example.com..', null],
    ['localhost', null],
    ['exa mple.com', null],
    ['under_score.com', null],
    ['example.com#frag', null],
    ['"example.com"', null],
    ['müşteri.com', null],
    ['xn--mteri-kva8b.com', 'xn--mteri-kva8b.com'],
    ['192.0.2.10', '192.0.2.10'],
    ['12.50', '12.50'],
    ['-a-.b-', '-a-.b-'],
    ['ftp+x://example.com', null],
    ['example.com?x=1', 'example.com'],
    ['mailto:example.com', null],
    ['', null],
    [null, null],
  ])('%j → %j', (input, expected) => {
    expect(normalizeDomain(input)).toBe(expected);
  });

  test('a pasted list: spreadsheet and CSV cells, repeats removed in first order, quoted cells dropped', () => {
    expect(namesFromPaste('a.com\tB.com;c.com,\n\n WWW.A.com \nhttps://b.com/x\nyok\n"d.com","e.com"')).toEqual([
      'a.com',
      'b.com',
      'c.com',
    ]);
  });
});

describe('toIsoDay', () => {
  test.each([
    ['2026-03-14', '2026-03-14'],
    ['2026-03-14T10:00:00Z', '2026-03-14'],
    ['2026-03-14T23:30:00-05:00', '2026-03-15'],
    ['2026-03-15T01:30:00+03:00', '2026-03-14'],
    ['2026-03-14T23:59:59.999+0000', '2026-03-14'],
    ['not a date', null],
    ['14.03.2026', null],
    ['', null],
  ])('%s → %s', (text, expected) => {
    expect(toIsoDay(text)).toBe(expected);
  });

  test('a date-time without an offset is local time', () => {
    withTimeZone('Asia/Tokyo', () => expect(toIsoDay('2026-03-14T08:00:00')).toBe('2026-03-13'));
    withTimeZone('America/New_York', () => expect(toIsoDay('2026-03-14T20:00:00')).toBe('2026-03-15'));
  });
});

const card = (...props: unknown[]) => ['vcard', [['version', {}, 'text', '4.0'], ...props]];

describe('rdapRegistrar', () => {
  test.each([
    ['the registrar fn', { entities: [{ roles: ['registrar'], vcardArray: card(['fn', {}, 'text', ' Namecheap, Inc. ']) }] }, 'Namecheap, Inc.'],
    ['skips other roles', { entities: [{ roles: ['registrant'], vcardArray: card(['fn', {}, 'text', 'Kişi']) }, { roles: ['registrar'], vcardArray: card(['fn', {}, 'text', 'Reg']) }] }, 'Reg'],
    ['a blank fn decides: no name', { entities: [{ roles: ['registrar'], vcardArray: card(['fn', {}, 'text', '  ']) }, { roles: ['registrar'], vcardArray: card(['fn', {}, 'text', 'Later']) }] }, null],
    ['no fn passes on', { entities: [{ roles: ['registrar'], vcardArray: card(['org', {}, 'text', 'X']) }, { roles: ['registrar'], vcardArray: card(['fn', {}, 'text', 'Second']) }] }, 'Second'],
    ['a property list that is no list passes on', { entities: [{ roles: ['registrar'], vcardArray: ['vcard', 'x'] }, { roles: ['registrar'], vcardArray: card(['fn', {}, 'text', 'B']) }] }, 'B'],
    ['an fn whose value is not text is skipped', { entities: [{ roles: ['registrar'], vcardArray: card(['fn', {}, 'text', 7], ['fn', {}, 'text', 'C']) }] }, 'C'],
    ['nested entities are not searched', { entities: [{ roles: ['registrant'], entities: [{ roles: ['registrar'], vcardArray: card(['fn', {}, 'text', 'N']) }] }] }, null],
    ['roles as a text', { entities: [{ roles: 'registrar', vcardArray: card(['fn', {}, 'text', 'T']) }] }, 'T'],
    ['no entities list', { entities: {} }, null],
    ['not an object', null, null],
    ['a long name cut to 200', { entities: [{ roles: ['registrar'], vcardArray: card(['fn', {}, 'text', 'R'.repeat(5_000_000)]) }] }, 'R'.repeat(200)],
    ['no half of a pair at the cut', { entities: [{ roles: ['registrar'], vcardArray: card(['fn', {}, 'text', `${'r'.repeat(199)}😀x`]) }] }, 'r'.repeat(199)],
  ])('%s', (_, answer, expected) => {
    expect(rdapRegistrar(answer)).toBe(expected);
  });
});

const answer = (events: unknown, entities: unknown[] = []) => ({ objectClassName: 'domain', events, entities });

describe('rdapLookupOnce', () => {
  test('asks the redirector for the encoded name with the RDAP type and reads the first expiration event', async () => {
    const http = installFakeHttp(() =>
      answer(
        [
          { eventAction: 'registration', eventDate: '2020-01-01T00:00:00Z' },
          { eventAction: 'expiration', eventDate: '2027-06-01T23:30:00-05:00' },
          { eventAction: 'expiration', eventDate: '2030-01-01T00:00:00Z' },
        ],
        [{ roles: ['registrar'], vcardArray: card(['fn', {}, 'text', 'Reg']) }],
      ),
    );
    expect(await rdapLookupOnce('xn--mteri-kva8b.com')).toEqual({ ok: true, info: { expiry: '2027-06-02', registrar: 'Reg' } });
    expect(http).toHaveBeenCalledTimes(1);
    const [url, init] = http.mock.calls[0];
    expect(url).toBe(`${rdapBase}/domain/xn--mteri-kva8b.com`);
    expect(init?.headers).toEqual({ Accept: 'application/rdap+json' });
    expect(init?.method ?? 'GET').toBe('GET');
  });

  test.each([
    ['404', () => new Response('', { status: 404 }), 'unsupported'],
    ['503', () => new Response('', { status: 503 }), 'network'],
    ['429', () => new Response('{}', { status: 429 }), 'network'],
    ['no answer', () => Promise.reject(new TypeError('Failed to fetch')), 'network'],
    ['a body that is not JSON', () => new Response('<html>', { status: 200 }), 'network'],
    ['no expiration event', () => answer([{ eventAction: 'registration', eventDate: '2020-01-01' }]), 'not-found'],
    ['the first expiration has no date', () => answer([{ eventAction: 'expiration' }, { eventAction: 'expiration', eventDate: '2030-01-01' }]), 'not-found'],
    ['an unreadable date', () => answer([{ eventAction: 'expiration', eventDate: 'soon' }]), 'not-found'],
    ['the JSON value null', () => new Response('null', { status: 200 }), 'not-found'],
    ['events that are no list', () => answer({ eventAction: 'expiration' }), 'not-found'],
    ['events that are no objects', () => answer([null, 3, 'x']), 'not-found'],
  ] as const)('%s gives %s', async (_, reply, reason) => {
    installFakeHttp(reply);
    expect(await rdapLookupOnce('example.com')).toEqual({ ok: false, reason });
  });

  test('an answer over 1 MiB is a network failure; one just under it is read', async () => {
    const withName = (length: number) => {
      const body = answer([{ eventAction: 'expiration', eventDate: '2030-01-01' }], [{ roles: ['registrar'], vcardArray: card(['fn', {}, 'text', '']) }]);
      const text = JSON.stringify(body);
      return text.replace('"text",""', `"text","${'R'.repeat(length - text.length)}"`);
    };
    installFakeHttp(() => new Response(withName(1_048_577)));
    expect(await rdapLookupOnce('example.com')).toEqual({ ok: false, reason: 'network' });
    installFakeHttp(() => new Response(withName(1_048_576)));
    expect(await rdapLookupOnce('example.com')).toEqual({ ok: true, info: { expiry: '2030-01-01', registrar: 'R'.repeat(200) } });
  });

  test('odd entities after a found date still give the date', async () => {
    installFakeHttp(() => answer([{ eventAction: 'expiration', eventDate: '2030-01-01' }], [null, 'x', { roles: null }]));
    expect(await rdapLookupOnce('example.com')).toEqual({ ok: true, info: { expiry: '2030-01-01', registrar: null } });
  });

  test('a request past the time limit is a network failure', async () => {
    vi.useFakeTimers();
    installFakeHttp(
      (_url, init) =>
        new Promise((_, reject) => init?.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')))),
    );
    const pending = rdapLookupOnce('example.com');
    await vi.advanceTimersByTimeAsync(29_999);
    let settled = false;
    void pending.then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await pending).toEqual({ ok: false, reason: 'network' });
  });
});

describe('lookupDomain', () => {
  test('an entry that is no name makes no request', async () => {
    const http = installFakeHttp(() => ({}));
    expect(await lookupDomain('not a name')).toEqual({ ok: false, reason: 'invalid' });
    expect(http).not.toHaveBeenCalled();
  });

  test('network failures are tried again after 400 ms and then 1,600 ms; three give network', async () => {
    vi.useFakeTimers();
    const at: number[] = [];
    installFakeHttp(() => {
      at.push(Date.now());
      return new Response('', { status: 503 });
    });
    const start = Date.now();
    const pending = lookupDomain('WWW.www.Example.com');
    await vi.advanceTimersByTimeAsync(399);
    expect(at).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(at).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1599);
    expect(at).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(await pending).toEqual({ ok: false, reason: 'network' });
    expect(at.map((t) => t - start)).toEqual([0, 400, 2000]);
  });

  test.each([
    ['found', answer([{ eventAction: 'expiration', eventDate: '2030-01-01' }]), true],
    ['a 404', new Response('', { status: 404 }), false],
  ])('a later %s ends the tries there', async (_, second, ok) => {
    vi.useFakeTimers();
    const replies = [new Response('x', { status: 200 }), second];
    const http = installFakeHttp(() => replies.shift() ?? new Response('', { status: 500 }));
    const pending = lookupDomain('example.com');
    await vi.advanceTimersByTimeAsync(5000);
    expect((await pending).ok).toBe(ok);
    expect(http).toHaveBeenCalledTimes(2);
    expect(http.mock.calls[1][0]).toBe(`${rdapBase}/domain/example.com`);
  });
});

describe('runLookupPool', () => {
  function controlled() {
    const started: string[] = [];
    const finish = new Map<string, (r: LookupResult) => void>();
    const lookup = (name: string) =>
      new Promise<LookupResult>((resolve) => {
        started.push(name);
        finish.set(name, resolve);
      });
    return { started, finish, lookup };
  }
  const found: LookupResult = { ok: true, info: { expiry: '2030-01-01', registrar: null } };
  const tick = () => new Promise((r) => setTimeout(r, 0));

  test('three at a time in list order, results as they end', async () => {
    const { started, finish, lookup } = controlled();
    const results: string[] = [];
    const done = runLookupPool(['a', 'b', 'c', 'd', 'e'], (name) => results.push(name), { lookup });
    await tick();
    expect(started).toEqual(['a', 'b', 'c']);
    finish.get('b')!(found);
    await tick();
    expect(started).toEqual(['a', 'b', 'c', 'd']);
    finish.get('d')!(found);
    finish.get('a')!(found);
    await tick();
    expect(started).toEqual(['a', 'b', 'c', 'd', 'e']);
    finish.get('e')!(found);
    finish.get('c')!(found);
    await done;
    expect(results).toEqual(['b', 'd', 'a', 'e', 'c']);
  });

  test('an empty list ends at once; a look-up that throws still reports a result', async () => {
    await runLookupPool([], () => {
      throw new Error('never');
    });
    const results: [string, LookupResult][] = [];
    await runLookupPool(['x'], (name, result) => results.push([name, result]), {
      lookup: () => Promise.reject(new Error('odd data')),
    });
    expect(results).toEqual([['x', { ok: false, reason: 'not-found' }]]);
  });

  test('once stopped no further look-up starts and late answers are dropped', async () => {
    const { started, finish, lookup } = controlled();
    const results: string[] = [];
    let active = true;
    const done = runLookupPool(['a', 'b', 'c', 'd'], (name) => results.push(name), { lookup, active: () => active });
    await tick();
    active = false;
    finish.get('a')!(found);
    finish.get('b')!(found);
    finish.get('c')!(found);
    await done;
    expect(started).toEqual(['a', 'b', 'c']);
    expect(results).toEqual([]);
  });
});
