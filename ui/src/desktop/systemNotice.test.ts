import { FakeNotification, installFakeNotification } from './fakeNotification';
import { noticePermission, showNotice } from './systemNotice';

beforeEach(() => {
  vi.useFakeTimers();
  installFakeNotification();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

// What the notice has settled to after `ms`, or 'open'.
async function outcomeAfter(notice: Promise<boolean>, ms: number): Promise<boolean | 'open'> {
  let outcome: boolean | 'open' = 'open';
  void notice.then((shown) => (outcome = shown));
  await vi.advanceTimersByTimeAsync(ms);
  return outcome;
}

describe('system notices', () => {
  it.each([
    ['reported shown', 'show', true],
    ['reported failed', 'error', false],
  ])('a notice %s settles at once', async (_name, event, shown) => {
    const notice = showNotice('Başlık', 'Metin');
    expect(FakeNotification.made.map((n) => [n.title, n.options.body])).toEqual([['Başlık', 'Metin']]);
    FakeNotification.made[0].dispatchEvent(new Event(event));
    expect(await outcomeAfter(notice, 0)).toBe(shown);
  });

  it('takes a notice that says nothing for 10 s as not shown, and ignores its late answer', async () => {
    const notice = showNotice('Başlık', 'Metin');
    expect(await outcomeAfter(notice, 9_999)).toBe('open');
    expect(await outcomeAfter(notice, 1)).toBe(false);
    FakeNotification.made[0].dispatchEvent(new Event('show'));
    expect(await notice).toBe(false);
  });

  it('answers not shown without a notice when the platform has none or refuses to make one', async () => {
    FakeNotification.throwOnCreate = true;
    expect(await outcomeAfter(showNotice('a', 'b'), 0)).toBe(false);
    vi.stubGlobal('Notification', undefined);
    expect(await outcomeAfter(showNotice('a', 'b'), 0)).toBe(false);
    expect(noticePermission()).toBeNull();
  });

  it.each([
    ['granted', 'granted'],
    ['default', 'default'],
    ['denied', 'denied'],
    ['something else', 'denied'],
  ])('reads the permission %s as %s', (permission, read) => {
    FakeNotification.permission = permission;
    expect(noticePermission()).toBe(read);
  });
});
