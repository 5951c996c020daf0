// Expiry look-ups over RDAP (query paths of RFC 9082, answers of RFC 9083, the registrar's name from its jCard,
// RFC 7095) at a public redirector, and the pool that runs three at a time.
import { isRecord } from '../base/looseRecord';
import { httpFetch, readTextUpTo } from '../desktop/http';
import { normalizeDomain } from './normalizeDomain';

declare const __VELORA_RDAP_BASE__: string;

// A build setting (the Vite define); tests and benchmarks point it at a loopback server.
export const rdapBase: string = typeof __VELORA_RDAP_BASE__ === 'string' ? __VELORA_RDAP_BASE__ : 'https://rdap.org';

export interface LookupInfo {
  expiry: string;
  registrar: string | null;
}

export type LookupFailure = 'invalid' | 'network' | 'unsupported' | 'not-found';

export type LookupResult = { ok: true; info: LookupInfo } | { ok: false; reason: LookupFailure };

const dateOnly = /^\d{4}-\d{2}-\d{2}$/;
const withOffset = /(Z|[+-]\d{2}:?\d{2})$/i;
const isoShape = /^\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?)?(Z|[+-]\d{2}:?\d{2})?$/i;

// The UTC calendar day of an RFC 3339 date or date-time: an offset as given, none as local time, a bare date as
// midnight UTC.
export function toIsoDay(text: string): string | null {
  if (typeof text !== 'string') return null;
  const s = text.trim();
  if (!isoShape.test(s)) return null;
  let ms: number;
  if (dateOnly.test(s)) {
    ms = Date.parse(`${s}T00:00:00Z`);
  } else if (withOffset.test(s)) {
    ms = Date.parse(s.replace(' ', 'T').replace(/([+-]\d{2})(\d{2})$/, '$1:$2'));
  } else {
    const [date, time] = s.split(/[T ]/);
    const [y, mo, d] = date.split('-').map(Number);
    const [h, mi, sec = '0'] = time.split(':');
    ms = new Date(y, mo - 1, d, Number(h), Number(mi), 0, Math.round(Number(sec) * 1000)).getTime();
  }
  if (Number.isNaN(ms)) return null;
  return new Date(ms).toISOString().slice(0, 10);
}

function hasRole(roles: unknown, role: string): boolean {
  return Array.isArray(roles) ? roles.includes(role) : roles === role;
}

// A name is shown in a table cell and stored with the record: a service cannot make it longer than this.
const maxRegistrarLength = 200;

// Cut to at most `max` UTF-16 code units, never between the two halves of a surrogate pair.
function cutText(text: string, max: number): string {
  if (text.length <= max) return text;
  const end = /[\uD800-\uDBFF]/.test(text[max - 1]) ? max - 1 : max;
  return text.slice(0, end).trimEnd();
}

// The "fn" of the first top-level registrar entity that has one; a blank one decides too (no name); a long one is cut.
export function rdapRegistrar(answer: unknown): string | null {
  if (!isRecord(answer) || !Array.isArray(answer.entities)) return null;
  for (const entity of answer.entities) {
    if (!isRecord(entity) || !hasRole(entity.roles, 'registrar')) continue;
    const vcard = Array.isArray(entity.vcardArray) ? entity.vcardArray[1] : undefined;
    if (!Array.isArray(vcard)) continue;
    const fn = vcard.find((p) => Array.isArray(p) && p[0] === 'fn' && typeof p[3] === 'string') as unknown[] | undefined;
    if (fn) {
      const name = (fn[3] as string).trim();
      return name === '' ? null : cutText(name, maxRegistrarLength);
    }
  }
  return null;
}

function expiryOf(answer: unknown): string | null {
  const events = isRecord(answer) && Array.isArray(answer.events) ? answer.events : [];
  const event = events.find((e) => isRecord(e) && e.eventAction === 'expiration') as Record<string, unknown> | undefined;
  return event && typeof event.eventDate === 'string' ? toIsoDay(event.eventDate) : null;
}

// A request that runs past this counts as a network failure and is tried again.
export const requestTimeoutMs = 30_000;
// An answer for one name is a few kilobytes; a larger one is no answer, and is tried again like one that failed.
const maxAnswerBytes = 1024 * 1024;

export async function rdapLookupOnce(name: string): Promise<LookupResult> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), requestTimeoutMs);
  let response: Response;
  try {
    response = await httpFetch(`${rdapBase}/domain/${encodeURIComponent(name)}`, {
      headers: { Accept: 'application/rdap+json' },
      redirect: 'follow',
      signal: controller.signal,
    });
    if (response.status === 404) return { ok: false, reason: 'unsupported' };
    if (response.status < 200 || response.status > 299) return { ok: false, reason: 'network' };
    let answer: unknown;
    try {
      const text = await readTextUpTo(response, maxAnswerBytes);
      if (text === null) return { ok: false, reason: 'network' };
      answer = JSON.parse(text);
    } catch {
      // Cut off by the time limit, or not JSON at all.
      return { ok: false, reason: 'network' };
    }
    // Odd shapes (null, events that are not a list) read as no date rather than throwing.
    try {
      const expiry = expiryOf(answer);
      if (expiry === null) return { ok: false, reason: 'not-found' };
      return { ok: true, info: { expiry, registrar: rdapRegistrar(answer) } };
    } catch {
      return { ok: false, reason: 'not-found' };
    }
  } catch {
    return { ok: false, reason: 'network' };
  } finally {
    clearTimeout(timer);
  }
}

export type Sleep = (ms: number) => Promise<void>;

const wait: Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const tries = 3;

// Only network failures are tried again: 400 ms before the second request, 1,600 ms before the third.
export async function lookupDomain(text: string, sleep: Sleep = wait): Promise<LookupResult> {
  const name = normalizeDomain(text);
  if (name === null) return { ok: false, reason: 'invalid' };
  let result: LookupResult = { ok: false, reason: 'network' };
  for (let r = 0; r < tries; r++) {
    if (r > 0) await sleep(400 * r * r);
    result = await rdapLookupOnce(name);
    if (result.ok || result.reason !== 'network') return result;
  }
  return result;
}

export interface PoolOptions {
  // Asked before each look-up starts and before each result is reported; false stops the pool.
  active?: () => boolean;
  lookup?: (name: string) => Promise<LookupResult>;
}

const poolSize = 3;

// Names start in list order, at most three at a time; each result is reported as soon as its look-up ends.
export async function runLookupPool(
  names: readonly string[],
  onResult: (name: string, result: LookupResult) => void,
  { active = () => true, lookup = (name) => lookupDomain(name) }: PoolOptions = {},
): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < names.length && active()) {
      const name = names[next++];
      let result: LookupResult;
      try {
        result = await lookup(name);
      } catch {
        // Every name reports exactly one result, so a dialog never stays busy.
        result = { ok: false, reason: 'not-found' };
      }
      if (!active()) return;
      onResult(name, result);
    }
  };
  await Promise.all(Array.from({ length: Math.min(poolSize, names.length) }, worker));
}
