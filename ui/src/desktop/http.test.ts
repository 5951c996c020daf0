import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHttp, removeFakeHttp } from './fakeHttp';
import { httpFetch, readTextUpTo } from './http';

afterEach(() => {
  removeFakeHttp();
  vi.unstubAllGlobals();
});

describe('httpFetch', () => {
  it('goes through the installed transport, and back to fetch once it is removed', async () => {
    const fake = installFakeHttp((url) => ({ asked: url }));
    await expect((await httpFetch('https://a.test/x')).json()).resolves.toEqual({ asked: 'https://a.test/x' });
    expect(fake).toHaveBeenCalledTimes(1);

    removeFakeHttp();
    const real = vi.fn(async () => new Response('plain'));
    vi.stubGlobal('fetch', real);
    await expect((await httpFetch('https://b.test/', { cache: 'no-store' })).text()).resolves.toBe('plain');
    expect(real).toHaveBeenCalledWith('https://b.test/', { cache: 'no-store' });
  });

  it('passes a thrown failure on as a rejection', async () => {
    installFakeHttp(() => {
      throw new TypeError('Failed to fetch');
    });
    await expect(httpFetch('https://a.test/')).rejects.toThrow('Failed to fetch');
  });
});

describe('readTextUpTo', () => {
  const chunked = (...chunks: Uint8Array[]) =>
    new Response(new ReadableStream({ start(c) { chunks.forEach((chunk) => c.enqueue(chunk)); c.close(); } }));

  it('reads a body of exactly the limit, in chunks, and keeps a character split between them', async () => {
    const text = 'a'.repeat(1_048_574) + 'ş';
    const bytes = new TextEncoder().encode(text);
    expect(bytes.byteLength).toBe(1_048_576);
    expect(await readTextUpTo(chunked(bytes.subarray(0, 1_048_575), bytes.subarray(1_048_575)), 1_048_576)).toBe(text);
    expect(await readTextUpTo(new Response(null, { status: 204 }), 10)).toBe('');
  });

  it('gives null for one byte more, declared or not, and stops reading an endless body', async () => {
    expect(await readTextUpTo(new Response('x'.repeat(11)), 10)).toBeNull();
    expect(await readTextUpTo(new Response('x'.repeat(11), { headers: { 'Content-Length': '11' } }), 10)).toBeNull();
    let pulls = 0;
    const endless = new ReadableStream({
      pull(c) {
        pulls += 1;
        c.enqueue(new Uint8Array(65_536));
      },
    });
    expect(await readTextUpTo(new Response(endless), 1_048_576)).toBeNull();
    expect(pulls).toBeLessThan(20);
  });
});
