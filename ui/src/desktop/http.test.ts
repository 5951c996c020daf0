import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHttp, removeFakeHttp } from './fakeHttp';
import { httpFetch } from './http';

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
