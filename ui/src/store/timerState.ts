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

function timeOrNull(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

export function loadTimer(now: number): TimerState {
  const stored = readLocalJson(timerKey);
  if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return idleTimer;
  const s = stored as Record<string, unknown>;
  if (typeof s.accumulated !== 'number' || !Number.isFinite(s.accumulated)) return idleTimer;
  const state: TimerState = {
    firstStart: 'firstStart' in s ? timeOrNull(s.firstStart) : null,
    startedAt: 'startedAt' in s ? timeOrNull(s.startedAt) : null,
    accumulated: s.accumulated,
    lastTick: timeOrNull(s.lastTick) ?? 0,
    note: typeof s.note === 'string' ? s.note : '',
  };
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
