import { afterEach, describe, expect, it, vi } from 'vitest';
import { discardTimer, pauseTimer, setTimerNote, startTimer, stopTimer } from './timerOperations';
import { storeState } from './testFixtures';
import { idleTimer, loadTimer, saveTimer, timerKey, timerSeconds } from './timerState';

const t0 = new Date(2026, 4, 10, 9, 0).getTime();

describe('loadTimer', () => {
  it.each([
    ['nothing stored', undefined],
    ['unparsable', '{'],
    ['not an object', '[1]'],
    ['no accumulated number', JSON.stringify({ startedAt: 1, accumulated: '3' })],
    ['a start that is text', JSON.stringify({ firstStart: 'dün', startedAt: t0, accumulated: 0, lastTick: t0 })],
    ['a negative count', JSON.stringify({ firstStart: t0, startedAt: null, accumulated: -50, lastTick: 0 })],
    ['a run started in the future', JSON.stringify({ firstStart: t0 + 1e9, startedAt: t0 + 1e9, accumulated: 0, lastTick: t0 + 1e9 })],
    ['a heartbeat in the future', JSON.stringify({ firstStart: t0 - 10, startedAt: t0 - 10, accumulated: 0, lastTick: t0 + 1e9 })],
    ['a note that is not text', JSON.stringify({ firstStart: t0, startedAt: null, accumulated: 3, lastTick: 0, note: 5 })],
  ])('%s gives the idle state', (_name, text) => {
    if (text !== undefined) localStorage.setItem(timerKey, text);
    expect(loadTimer(t0)).toEqual(idleTimer);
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
