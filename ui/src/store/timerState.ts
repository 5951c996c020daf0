// The stopwatch state and its own local-storage key. A running stopwatch survives a restart within the stale
// limit; a later start finds it paused at its last heartbeat.
import { readLocalJson, writeLocal } from '../desktop/localStore';
import type { TimerState } from './types';

export const timerKey = 'velora:timer';
export const timerHeartbeatMs = 10000;
const staleLimitMs = 60000;

export const idleTimer: TimerState = Object.freeze({
  firstStart: null,
  startedAt: null,
  accumulated: 0,
  lastTick: 0,
  note: '',
});

export function timerSeconds(state: TimerState, now: number): number {
  return state.startedAt !== null ? state.accumulated + (now - state.startedAt) / 1000 : state.accumulated;
}

export function isTimerRunning(state: TimerState): boolean {
  return state.startedAt !== null;
}

// A moment the stopwatch can have seen: a number, not negative and not later than now. Anything else is damage
// (a hand edit, a clock set back) and would show as NaN or as days of work.
function isPastMoment(value: unknown, now: number): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= now;
}

function momentOrNull(value: unknown, now: number): number | null | undefined {
  if (value === undefined || value === null) return null;
  return isPastMoment(value, now) ? value : undefined;
}

// The stored state, or the idle state when any member is of the wrong type, negative or in the future.
function storedTimer(stored: unknown, now: number): TimerState | null {
  if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return null;
  const s = stored as Record<string, unknown>;
  const firstStart = momentOrNull(s.firstStart, now);
  const startedAt = momentOrNull(s.startedAt, now);
  const lastTick = s.lastTick === undefined ? 0 : s.lastTick;
  const accumulated = s.accumulated;
  if (firstStart === undefined || startedAt === undefined || !isPastMoment(lastTick, now)) return null;
  if (typeof accumulated !== 'number' || !Number.isFinite(accumulated) || accumulated < 0) return null;
  if (s.note !== undefined && typeof s.note !== 'string') return null;
  return { firstStart, startedAt, accumulated, lastTick, note: s.note ?? '' };
}

export function loadTimer(now: number): TimerState {
  const state = storedTimer(readLocalJson(timerKey), now);
  if (!state) return idleTimer;
  if (state.startedAt === null) return state;
  const last = Math.max(state.lastTick, state.startedAt);
  if (now - last < staleLimitMs) return state;
  return {
    ...state,
    startedAt: null,
    accumulated: state.accumulated + (last - state.startedAt) / 1000,
    lastTick: 0,
  };
}

// A failed write is ignored: the stopwatch keeps working for the current run.
export function saveTimer(state: TimerState): void {
  writeLocal(timerKey, JSON.stringify(state));
}
