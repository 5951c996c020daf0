// The stopwatch state and its own local-storage key. A running stopwatch survives a restart within the stale
// limit; a later start finds it paused at its last heartbeat.
import { isRecord } from '../../base/looseRecord';
import { readLocalJson, writeLocal } from '../../desktop/localStore';
import type { TimerState } from '../types';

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

// The latest moment a running stopwatch is known to have lived through: its start or its last heartbeat.
function lastSeen(state: TimerState): number {
  return Math.max(state.lastTick, state.startedAt ?? 0);
}

// What the stopwatch has counted at now. A clock set back puts now before the start or the last heartbeat; the
// count then stays at what had been counted by that moment instead of going below it.
export function countedSeconds(state: TimerState, now: number): number {
  return state.startedAt !== null ? timerSeconds(state, Math.max(now, lastSeen(state))) : state.accumulated;
}

// A running stopwatch whose clock went back goes on from what it had counted, as a run starting now; otherwise the
// same state.
export function rebasedTimer(state: TimerState, now: number): TimerState {
  if (state.startedAt === null || now >= lastSeen(state)) return state;
  return { ...state, accumulated: countedSeconds(state, now), startedAt: now, lastTick: now };
}

// A running stopwatch whose clock was moved (found by comparing it with a steady clock): what it counted by
// steadyNow, the moment now stands for, goes on as a run starting at now.
export function timerAcrossMove(state: TimerState, steadyNow: number, now: number): TimerState {
  if (state.startedAt === null || steadyNow === now) return state;
  return { ...state, accumulated: countedSeconds(state, steadyNow), startedAt: now, lastTick: now };
}

function isNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

// A moment member: absent or null is none, a number stands whatever the clock says now (it may have been set
// back since), anything else is damage (undefined).
function momentOrNull(value: unknown): number | null | undefined {
  if (value === undefined || value === null) return null;
  return isNumber(value) ? value : undefined;
}

// The stored state; null (idle) only when a moment is not a number or the counted time is not a number of at least 0.
function storedTimer(stored: unknown): TimerState | null {
  if (!isRecord(stored)) return null;
  const s = stored;
  const firstStart = momentOrNull(s.firstStart);
  const startedAt = momentOrNull(s.startedAt);
  const lastTick = momentOrNull(s.lastTick);
  const accumulated = s.accumulated;
  if (firstStart === undefined || startedAt === undefined || lastTick === undefined) return null;
  if (!isNumber(accumulated) || accumulated < 0) return null;
  // The note never costs the counted time: a number keeps its digits, anything else reads as no note.
  const note = typeof s.note === 'string' ? s.note : isNumber(s.note) ? String(s.note) : '';
  return { firstStart, startedAt, accumulated, lastTick: lastTick ?? 0, note };
}

export function loadTimer(now: number): TimerState {
  const state = storedTimer(readLocalJson(timerKey));
  if (!state) return idleTimer;
  if (state.startedAt === null) return state;
  const last = lastSeen(state);
  // A heartbeat later than now: the clock was set back while the app was closed. The run goes on, the gap as 0.
  if (last > now) return rebasedTimer(state, now);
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
