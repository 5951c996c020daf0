// How a stored member's value is read: the value itself when it has the member's type, else what a reader can take.
// Never called for null or an absent member, which stay as they are.
import { isEncryptedBody } from '../../crypto/encryptedBody';

export type Reader = (value: unknown) => unknown;

const isFiniteNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

// A number where a text belongs (a hand-edited password or title) keeps its digits rather than being lost.
export const text: Reader = (v) => (typeof v === 'string' ? v : isFiniteNumber(v) ? String(v) : '');
export const textOrNull: Reader = (v) => (typeof v === 'string' ? v : isFiniteNumber(v) ? String(v) : null);
export const number: Reader = (v) => (isFiniteNumber(v) ? v : 0);
export const numberOrNull: Reader = (v) => (isFiniteNumber(v) ? v : null);
export const wholeNumber: Reader = (v) => (Number.isInteger(v) ? v : 0);
export const bool: Reader = (v) => (typeof v === 'boolean' ? v : false);
export const sealedOrNull: Reader = (v) => (isEncryptedBody(v) ? v : null);
export const sealedOrText: Reader = (v) => (isEncryptedBody(v) ? v : text(v));

export const texts: Reader = (v) => {
  if (!Array.isArray(v)) return [];
  return v.every((item) => typeof item === 'string') ? v : v.filter((item) => typeof item === 'string');
};

// Any text is kept, also one outside the known values; a value that is no text reads as the new record's value.
export function textOf(fallback: string): Reader {
  return (v) => (typeof v === 'string' ? v : fallback);
}
