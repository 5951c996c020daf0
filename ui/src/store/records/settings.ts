// The small Settings record that several screens read and write. Reading always yields a complete, normalised record.
import { readLocal, writeLocal } from '../../desktop/localStore';
import type { Settings } from '../types';

export const settingsKey = 'velora:settings';

export function defaultSettings(): Settings {
  return { notifyDays: [30, 7, 1], purgeDays: 30, claudeLink: false };
}

function normaliseNotifyDays(value: unknown): number[] | null {
  if (!Array.isArray(value) || value.length === 0) return null;
  const days = value.filter((d): d is number => typeof d === 'number' && d > 0);
  return [...new Set(days)].sort((a, b) => b - a);
}

export function loadSettings(): Settings {
  const fallback = defaultSettings();
  try {
    const parsed = JSON.parse(readLocal(settingsKey) ?? '{}') as unknown;
    if (typeof parsed !== 'object' || parsed === null) return fallback;
    const s = parsed as Record<string, unknown>;
    return {
      notifyDays: normaliseNotifyDays(s.notifyDays) ?? fallback.notifyDays,
      purgeDays: typeof s.purgeDays === 'number' && s.purgeDays > 0 ? s.purgeDays : fallback.purgeDays,
      claudeLink: s.claudeLink === true,
    };
  } catch {
    return fallback;
  }
}

// The patch is laid over the loaded record as given; a failed write is ignored and the merged record still returned.
export function saveSettings(patch: Partial<Settings>): Settings {
  const merged = { ...loadSettings(), ...patch };
  writeLocal(settingsKey, JSON.stringify(merged));
  return merged;
}
