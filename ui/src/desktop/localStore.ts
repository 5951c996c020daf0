// The one gate to the web view's local storage. Reads and writes never throw: a failing read gives null and a
// failing write reports false, so callers fall back to their defaults without crashing.

export type WriteOutcome = 'ok' | 'quota' | 'failed';

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readLocal(key: string): string | null {
  const read = readLocalChecked(key);
  return read.kind === 'text' ? read.text : null;
}

export type LocalRead = { kind: 'text'; text: string } | { kind: 'absent' } | { kind: 'failed' };

// For the callers that must tell a key that is not there from a storage that cannot be read.
export function readLocalChecked(key: string): LocalRead {
  try {
    const s = storage();
    if (!s) return { kind: 'failed' };
    const text = s.getItem(key);
    return text === null ? { kind: 'absent' } : { kind: 'text', text };
  } catch {
    return { kind: 'failed' };
  }
}

// Tells a refused quota apart from other failures: the store reacts differently to the two.
export function writeLocalOutcome(key: string, value: string): WriteOutcome {
  const s = storage();
  if (!s) return 'failed';
  try {
    s.setItem(key, value);
    return 'ok';
  } catch (err) {
    return isQuotaError(err) ? 'quota' : 'failed';
  }
}

export function writeLocal(key: string, value: string): boolean {
  return writeLocalOutcome(key, value) === 'ok';
}

export function removeLocal(key: string): boolean {
  try {
    storage()?.removeItem(key);
    return true;
  } catch {
    return false;
  }
}

// Parses a stored JSON value; a missing or unreadable one gives null.
export function readLocalJson(key: string): unknown {
  const text = readLocal(key);
  if (text === null) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

function isQuotaError(err: unknown): boolean {
  if (!(err instanceof Error) && !(typeof err === 'object' && err !== null)) return false;
  const e = err as { name?: unknown; code?: unknown };
  return e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22;
}
