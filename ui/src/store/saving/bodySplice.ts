// A change of a long note body said as splices, so that a key in a note with pasted pictures writes the typed text,
// not the body. A splice is [offset, removed length, inserted text] in UTF-16 code units; it never cuts a surrogate
// pair, since the shell writes the journal as UTF-8 and half a pair would come back as a replacement character.
import { textTag } from './textHash';

export type Splice = [number, number, string];

// Bodies up to this many characters are written whole: a splice only pays for itself in a long body.
export const spliceFloor = 16 * 1024;

const isHigh = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLow = (code: number) => code >= 0xdc00 && code <= 0xdfff;

// The splice that turns a into b, from their common start and end; null when they are equal.
export function findSplice(a: string, b: string): Splice | null {
  if (a === b) return null;
  const most = Math.min(a.length, b.length);
  let start = 0;
  while (start < most && a.charCodeAt(start) === b.charCodeAt(start)) start++;
  if (start > 0 && isHigh(a.charCodeAt(start - 1))) start--;
  let end = 0;
  const endMost = most - start;
  while (end < endMost && a.charCodeAt(a.length - 1 - end) === b.charCodeAt(b.length - 1 - end)) end++;
  if (end > 0 && isLow(a.charCodeAt(a.length - end))) end--;
  return [start, a.length - start - end, b.slice(start, b.length - end)];
}

// A splice near the text the last one inserted (typing on, taking back what was typed; a repeated letter may make
// the common start reach a little past the caret) joins it, so a run of keys costs one splice. `after`: the body
// with both laid over.
const joinGap = 64;

export function addSplice(chain: readonly Splice[], next: Splice, after: string): Splice[] {
  const last = chain[chain.length - 1];
  if (last !== undefined) {
    const [at, removed, inserted] = last;
    const [nextAt, nextRemoved, nextInserted] = next;
    const lastEnd = at + inserted.length;
    if (nextAt <= lastEnd + joinGap && nextAt + nextRemoved >= at - joinGap) {
      // The span both touch, in the body between them; before the first and after the second it shifts by each.
      const start = Math.min(at, nextAt);
      const end = Math.max(lastEnd, nextAt + nextRemoved);
      const joined: Splice = [start, end - inserted.length + removed - start, after.slice(start, end + nextInserted.length - nextRemoved)];
      return [...chain.slice(0, -1), joined];
    }
  }
  return [...chain, next];
}

// The body with the splices laid over it in order; null when they are not splices of it.
export function applySplices(body: string, splices: unknown): string | null {
  if (!Array.isArray(splices)) return null;
  let out = body;
  for (const splice of splices) {
    if (!Array.isArray(splice) || splice.length !== 3) return null;
    const [at, removed, inserted] = splice as unknown[];
    if (!Number.isSafeInteger(at) || !Number.isSafeInteger(removed) || typeof inserted !== 'string') return null;
    const a = at as number;
    const r = removed as number;
    if (a < 0 || r < 0 || a + r > out.length) return null;
    out = out.slice(0, a) + inserted + out.slice(a + r);
  }
  return out;
}

// The tag of a record's body, kept by record: records are replaced, never changed in place. A body made by
// splices gets the tag its entry says it has, so a chain of entries hashes the body once, at its first link.
const tags = new WeakMap<object, string>();

export function bodyTag(record: object & { body: string }): string {
  let tag = tags.get(record);
  if (tag === undefined) {
    tag = textTag(record.body);
    tags.set(record, tag);
  }
  return tag;
}

export function claimBodyTag(record: object, tag: string): void {
  tags.set(record, tag);
}
