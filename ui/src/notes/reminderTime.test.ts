import { localInputToReminder, reminderMoment, reminderToLocalInput } from './reminderTime';

// Node reads TZ again whenever it changes, so each case runs in its own zone.
function inZone<T>(zone: string, run: () => T): T {
  vi.stubEnv('TZ', zone);
  try {
    return run();
  } finally {
    vi.unstubAllEnvs();
  }
}

describe('reminder local time', () => {
  afterEach(() => vi.useRealTimers());

  it('shows a stored reminder in the local time of UTC+3', () => {
    expect(inZone('Europe/Istanbul', () => reminderToLocalInput('2025-01-31T08:30:00.000Z'))).toBe('2025-01-31T11:30');
  });

  // Today is in winter time; the reminders lie in summer time, and the other way round.
  it.each([
    ['2025-01-15T12:00:00Z', '2025-07-01T12:00', '2025-07-01T10:00:00.000Z'],
    ['2025-07-15T12:00:00Z', '2025-12-01T09:15', '2025-12-01T08:15:00.000Z'],
    ['2025-03-29T12:00:00Z', '2025-03-30T03:30', '2025-03-30T01:30:00.000Z'],
  ])('uses the offset at the reminder\'s own moment (today %s)', (today, local, stored) => {
    vi.useFakeTimers({ now: new Date(today) });
    inZone('Europe/Berlin', () => {
      expect(localInputToReminder(local)).toBe(stored);
      expect(reminderToLocalInput(stored)).toBe(local);
    });
  });

  it.each([null, '', 'yarın', '2025-13-45', 42, {}])('opens %j as an empty field and never as a moment', (stored) => {
    expect(reminderToLocalInput(stored)).toBe('');
    expect(reminderMoment(stored)).toBeNull();
  });

  it.each(['', '2025-01-31', '2025-01-31T8:30', 'not a date'])('reads %j as no reminder', (input) => {
    expect(localInputToReminder(input)).toBeNull();
  });
});
