// How the stopwatch and the calendar write times. Numbers and times of day are Turkish in both languages; only the
// unit words follow the interface language.
import { pad2 } from '../base/dayText';
import { translate } from '../frame/i18n/translate';

// Hours are not capped at a day: 100 hours read 100:00:00.
export function formatClock(seconds: number): string {
  const s = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  return `${pad2(Math.floor(s / 3600))}:${pad2(Math.floor((s % 3600) / 60))}:${pad2(s % 60)}`;
}

// Under a minute in seconds, else in rounded minutes with whole hours split off: 90 s is 2dk, 5430 s is 1sa 31dk.
export function formatDuration(seconds: number): string {
  if (seconds < 60) return translate('{n}sn', { n: Math.round(seconds) });
  const minutes = Math.round(seconds / 60);
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  if (h >= 1 && m !== 0) return translate('{h}sa {m}dk', { h, m });
  if (h >= 1) return translate('{h}sa', { h });
  return translate('{m}dk', { m: minutes });
}

const timeOfDay = new Intl.DateTimeFormat('tr-TR', { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });

export function formatTimeOfDay(ms: number): string {
  return timeOfDay.format(new Date(ms));
}
