import { act, waitFor } from '@testing-library/react';
import { FakeNotification, installFakeNotification } from '../desktop/fakeNotification';
import { applyLang } from '../frame/i18n/translate';
import { note } from '../store/records/testFixtures';
import { NoteReminderService } from './NoteReminderService';
import { renderWithStore } from './testFixtures';

// The platform's answer to a notice; what it sets off in the store happens inside act.
function answer(notice: FakeNotification, kind: 'show' | 'error') {
  act(() => notice.answer(kind));
}

const past = '2020-01-01T09:00:00.000Z';
const future = '2999-01-01T09:00:00.000Z';

function mount(notes = [note('n1', { title: 'Fatura', reminder: past })]) {
  return renderWithStore(<NoteReminderService />, notes);
}

const reminderOf = (store: ReturnType<typeof mount>['store'], id: string) =>
  store.read().notes.find((n) => n.id === id)?.reminder;

beforeEach(() => {
  applyLang('tr');
  installFakeNotification();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('NoteReminderService', () => {
  it('notifies a due reminder at once and clears it only after the notice was shown', async () => {
    const { store } = mount([
      note('n1', { title: 'Fatura', reminder: past, updated: 1 }),
      note('n2', { title: '', reminder: past }),
      note('n3', { reminder: future }),
      note('n4', { reminder: past, archived: true }),
      note('n5', { reminder: past, deleted: true }),
      note('n6', { reminder: 'sonra' }),
    ]);
    expect(FakeNotification.made.map((n) => [n.title, n.options.body])).toEqual([
      ['Hatırlatıcı — Velora CRM', 'Fatura'],
      ['Hatırlatıcı — Velora CRM', 'Not'],
    ]);
    expect(reminderOf(store, 'n1')).toBe(past);
    answer(FakeNotification.made[0], 'show');
    await waitFor(() => expect(reminderOf(store, 'n1')).toBeNull());
    expect(store.read().notes.find((n) => n.id === 'n1')!.updated).toBeGreaterThan(1);
    expect(reminderOf(store, 'n2')).toBe(past);
    expect(['n3', 'n4', 'n5', 'n6'].map((id) => reminderOf(store, id))).toEqual([future, past, past, 'sonra']);
    expect(FakeNotification.requestPermission).not.toHaveBeenCalled();
  });

  it('uses the English texts in English', () => {
    applyLang('en');
    mount([note('n1', { title: '', reminder: past })]);
    expect([FakeNotification.made[0].title, FakeNotification.made[0].options.body]).toEqual(['Reminder — Velora CRM', 'Note']);
  });

  it.each([
    ['the notice reports an error', false],
    ['the constructor throws', true],
  ])('keeps the reminder and tries again at the next check when %s', async (_name, throws) => {
    vi.useFakeTimers();
    FakeNotification.throwOnCreate = throws;
    const { store } = mount();
    if (!throws) answer(FakeNotification.made[0], 'error');
    await act(async () => {});
    expect(reminderOf(store, 'n1')).toBe(past);
    FakeNotification.throwOnCreate = false;
    const before = FakeNotification.made.length;
    // The check runs every 20 s.
    await act(async () => vi.advanceTimersByTime(19_999));
    expect(FakeNotification.made).toHaveLength(before);
    await act(async () => vi.advanceTimersByTime(1));
    expect(FakeNotification.made).toHaveLength(before + 1);
    answer(FakeNotification.made.at(-1)!, 'show');
    await act(async () => {});
    expect(reminderOf(store, 'n1')).toBeNull();
  });

  it('takes a notice the platform says nothing about as not shown, and the next check makes a new one', async () => {
    vi.useFakeTimers();
    const { store } = mount();
    await act(async () => vi.advanceTimersByTime(19_999));
    expect(FakeNotification.made).toHaveLength(1);
    await act(async () => vi.advanceTimersByTime(1));
    expect(FakeNotification.made).toHaveLength(2);
    // The first one's late answer changes nothing; the new one's clears the reminder, and no check notifies again.
    answer(FakeNotification.made[0], 'show');
    await act(async () => {});
    expect(reminderOf(store, 'n1')).toBe(past);
    answer(FakeNotification.made[1], 'show');
    await act(async () => {});
    expect(reminderOf(store, 'n1')).toBeNull();
    await act(async () => vi.advanceTimersByTime(40_000));
    expect(FakeNotification.made).toHaveLength(2);
  });

  it.each([
    ['refused', 'denied', 0],
    ['undecided', 'default', 1],
  ])('shows nothing and clears nothing while the permission is %s', async (_name, permission, asks) => {
    vi.useFakeTimers();
    FakeNotification.permission = permission;
    const { store } = mount();
    await act(async () => vi.advanceTimersByTime(20_000));
    expect(FakeNotification.made).toHaveLength(0);
    expect(reminderOf(store, 'n1')).toBe(past);
    expect(FakeNotification.requestPermission).toHaveBeenCalledTimes(asks);
    // Granted later: the next check fires it.
    FakeNotification.permission = 'granted';
    await act(async () => vi.advanceTimersByTime(20_000));
    expect(FakeNotification.made).toHaveLength(1);
  });

  it('ignores a permission request that fails, and a platform without notifications', () => {
    FakeNotification.permission = 'default';
    FakeNotification.requestPermission.mockImplementationOnce(() => Promise.reject(new Error('no')));
    expect(() => mount()).not.toThrow();
    vi.stubGlobal('Notification', undefined);
    expect(() => mount()).not.toThrow();
  });

  it('fires a reminder of a note that comes back from the archive', async () => {
    vi.useFakeTimers();
    const { store } = mount([note('n1', { reminder: past, archived: true })]);
    expect(FakeNotification.made).toHaveLength(0);
    act(() => store.ops.toggleArchive('n1'));
    await act(async () => vi.advanceTimersByTime(20_000));
    expect(FakeNotification.made).toHaveLength(1);
  });

  it('stops checking when it goes away', async () => {
    vi.useFakeTimers();
    const { unmount, store } = mount([note('n1', { reminder: future })]);
    unmount();
    act(() => store.ops.updateNote('n1', { reminder: past }));
    await act(async () => vi.advanceTimersByTime(60_000));
    expect(FakeNotification.made).toHaveLength(0);
  });
});
