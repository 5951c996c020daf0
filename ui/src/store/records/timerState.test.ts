import { afterEach, describe, expect, it, vi } from 'vitest';
import { discardTimer, pauseTimer, setTimerNote, startTimer, stopTimer, tickTimer } from './timerOperations';
import { storeState } from './testFixtures';
import { countedSeconds, idleTimer, loadTimer, saveTimer, timerKey, timerSeconds } from './timerState';

const t0 = new Date(2026, 4, 10, 9, 0).getTime();

const minute = 60_000;
const hour = 60 * minute;

describe('loadTimer', () => {
  it.each([
    ['nothing stored', undefined],
    ['unparsable', '{'],
    ['not an object', '[1]'],
    ['no accumulated number', JSON.stringify({ startedAt: 1, accumulated: '3' })],
    ['a start that is text', JSON.stringify({ firstStart: 'dün', startedAt: t0, accumulated: 0, lastTick: t0 })],
    ['a heartbeat that is text', JSON.stringify({ firstStart: t0, startedAt: t0, accumulated: 0, lastTick: 'şimdi' })],
    ['a negative count', JSON.stringify({ firstStart: t0, startedAt: null, accumulated: -50, lastTick: 0 })],
  ])('%s gives the idle state', (_name, text) => {
    if (text !== undefined) localStorage.setItem(timerKey, text);
    expect(loadTimer(t0)).toEqual(idleTimer);
  });

  // Moments later than now come from a clock set back while the app was closed: what was counted stays.
  it.each([
    [
      'a run whose last heartbeat is an hour ahead goes on from its 70 counted minutes',
      { firstStart: t0 - 10 * minute, startedAt: t0 - 10 * minute, accumulated: 0, lastTick: t0 + hour, note: 'Site' },
      { firstStart: t0 - 10 * minute, startedAt: t0, accumulated: 4200, lastTick: t0, note: 'Site' },
    ],
    [
      'a run started a day ahead keeps its count and runs from now',
      { firstStart: t0 + 24 * hour, startedAt: t0 + 24 * hour, accumulated: 30, lastTick: t0 + 24 * hour + 5000, note: '' },
      { firstStart: t0 + 24 * hour, startedAt: t0, accumulated: 35, lastTick: t0, note: '' },
    ],
    [
      'a paused stopwatch first started a day ahead stays as stored',
      { firstStart: t0 + 24 * hour, startedAt: null, accumulated: 600, lastTick: 0, note: 'n' },
      { firstStart: t0 + 24 * hour, startedAt: null, accumulated: 600, lastTick: 0, note: 'n' },
    ],
    [
      'a note that is a number keeps its digits and the time',
      { firstStart: t0, startedAt: null, accumulated: 3, lastTick: 0, note: 5 },
      { firstStart: t0, startedAt: null, accumulated: 3, lastTick: 0, note: '5' },
    ],
    [
      'missing heartbeat and note read as none',
      { firstStart: t0 - 5000, startedAt: t0 - 5000, accumulated: 0 },
      { firstStart: t0 - 5000, startedAt: t0 - 5000, accumulated: 0, lastTick: 0, note: '' },
    ],
  ])('%s', (_name, stored, expected) => {
    localStorage.setItem(timerKey, JSON.stringify(stored));
    expect(loadTimer(t0)).toEqual(expected);
  });

  it('goes on counting after a restart within a minute of the last heartbeat', () => {
    saveTimer({ firstStart: t0, startedAt: t0, accumulated: 0, lastTick: t0 + 5000, note: 'n' });
    const state = loadTimer(t0 + 35000);
    expect(state.startedAt).toBe(t0);
    expect(timerSeconds(state, t0 + 35000)).toBe(35);
  });

  it('pauses a stale run at its last heartbeat', () => {
    saveTimer({ firstStart: t0, startedAt: t0, accumulated: 2, lastTick: t0 + 20000, note: 'n' });
    expect(loadTimer(t0 + 25000 + 120000)).toEqual({ firstStart: t0, startedAt: null, accumulated: 22, lastTick: 0, note: 'n' });
  });
});

describe('stopwatch operations', () => {
  afterEach(() => vi.useRealTimers());

  it('start, pause an hour, resume and stop save one entry from the first start with the counted time', () => {
    let s = startTimer(storeState(), t0);
    expect(startTimer(s, t0 + 5)).toBe(s);
    s = pauseTimer(s, t0 + 600_000);
    expect(s.timer).toMatchObject({ startedAt: null, accumulated: 600, lastTick: 0, firstStart: t0 });
    s = startTimer(setTimerNote(s, '  Site  '), t0 + 4_200_000);
    s = stopTimer(s, t0 + 4_500_000);
    expect(s.work).toEqual([{ id: expect.stringMatching(/^w-/), date: '2026-05-10', start: t0, seconds: 900, note: 'Site' }]);
    expect(s.timer).toBe(idleTimer);
  });

  it('dates a run across midnight on the day it started', () => {
    const start = new Date(2026, 4, 10, 23, 50).getTime();
    const s = stopTimer(startTimer(storeState(), start), start + 1_800_000);
    expect(s.work[0]).toMatchObject({ date: '2026-05-10', seconds: 1800, start });
  });

  it('under a second (rounded) saves nothing but still resets; discard never saves', () => {
    const paused = storeState({ timer: { ...idleTimer, firstStart: t0, accumulated: 0.4 } });
    const stopped = stopTimer(paused, t0);
    expect([stopped.work, stopped.timer]).toEqual([[], idleTimer]);
    const discarded = discardTimer(startTimer(storeState(), t0));
    expect([discarded.work, discarded.timer]).toEqual([[], idleTimer]);
  });
});

describe('the clock set back while the stopwatch runs', () => {
  // Started at t0 with heartbeats at 10 s and 20 s; at 25 s the clock goes back an hour.
  function runningThenSetBack() {
    let s = startTimer(storeState(), t0);
    s = tickTimer(tickTimer(s, t0 + 10_000), t0 + 20_000);
    return { s, now: t0 + 25_000 - hour };
  }

  it('counts what it had counted by the last heartbeat, never less', () => {
    const { s, now } = runningThenSetBack();
    expect(countedSeconds(s.timer, now)).toBe(20);
    expect(pauseTimer(s, now).timer).toMatchObject({ startedAt: null, accumulated: 20 });
    const stopped = stopTimer(s, now);
    expect(stopped.work).toEqual([expect.objectContaining({ start: t0, seconds: 20 })]);
    expect(stopped.timer).toBe(idleTimer);
  });

  it('the next heartbeat goes on from that count as a run starting then', () => {
    const { s, now } = runningThenSetBack();
    const beat = tickTimer(s, now);
    expect(beat.timer).toMatchObject({ firstStart: t0, startedAt: now, lastTick: now, accumulated: 20 });
    expect(countedSeconds(beat.timer, now + 7000)).toBe(27);
    expect(tickTimer(beat, now + 10_000).timer).toMatchObject({ startedAt: now, lastTick: now + 10_000, accumulated: 20 });
  });

  it('saves exactly the whole seconds the view showed when it passes them', () => {
    const { s, now } = runningThenSetBack();
    expect(stopTimer(s, now, 23).work[0].seconds).toBe(23);
    expect(stopTimer(s, now, 0).work).toEqual([]);
  });
});
