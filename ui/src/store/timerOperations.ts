// The stopwatch operations of the store. Pauses are not kept: a saved entry holds the first start and the
// counted time only.
import { idleTimer, timerSeconds } from './timerState';
import { toDayKey } from './model';
import { addWork } from './operations';
import type { StoreState } from './types';

export function startTimer(state: StoreState, now: number): StoreState {
  const t = state.timer;
  if (t.startedAt !== null) return state;
  return { ...state, timer: { ...t, firstStart: t.firstStart ?? now, startedAt: now, lastTick: now } };
}

export function pauseTimer(state: StoreState, now: number): StoreState {
  const t = state.timer;
  if (t.startedAt === null) return state;
  return { ...state, timer: { ...t, accumulated: timerSeconds(t, now), startedAt: null, lastTick: 0 } };
}

export function setTimerNote(state: StoreState, note: string): StoreState {
  return state.timer.note === note ? state : { ...state, timer: { ...state.timer, note } };
}

// The heartbeat: a running stopwatch records that it was alive now.
export function tickTimer(state: StoreState, now: number): StoreState {
  const t = state.timer;
  return t.startedAt === null ? state : { ...state, timer: { ...t, lastTick: now } };
}

export function stopTimer(state: StoreState, now: number): StoreState {
  const t = state.timer;
  const seconds = Math.round(timerSeconds(t, now));
  let next = state;
  if (seconds >= 1) {
    const start = t.firstStart ?? now - seconds * 1000;
    next = addWork(next, { date: toDayKey(start), start, seconds, note: t.note.trim() });
  }
  return t === idleTimer ? next : { ...next, timer: idleTimer };
}

export function discardTimer(state: StoreState): StoreState {
  return state.timer === idleTimer ? state : { ...state, timer: idleTimer };
}
