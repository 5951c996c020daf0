// A change of a long note body said as splices, so that a key in a note with pasted pictures writes the typed text,
// not the body. A splice is [offset, removed length, inserted text] in UTF-16 code units; it never cuts a surrogate
// pair, since the shell writes the journal as UTF-8 and half a pair would come back as a replacement character.
import { textTag } from './textHash';

export type Splice = [number, number, string];

// Bodies up to this many characters are written whole: a splice only pays for itself in a long body.
export const spliceFloor = 16 * 1024;

const isHigh = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLow = (code: number) => code >= 0xdc00 && code <= 0xdfff;

// The length of the common start of a and b from `from` on, a block at a time first: comparing blocks is far
// quicker than comparing code units one by one in a body of megabytes.
function commonStart(a: string, b: string, most: number): number {
  let n = 0;
  for (let block = 4096; block >= 1; block >>= 4) {
    while (n + block <= most && a.slice(n, n + block) === b.slice(n, n + block)) n += block;
  }
  return n;
}

function commonEnd(a: string, b: string, most: number): number {
  let n = 0;
  for (let block = 4096; block >= 1; block >>= 4) {
    while (n + block <= most && a.slice(a.length - n - block, a.length - n) === b.slice(b.length - n - block, b.length - n)) n += block;
  }
  return n;
}

// The splice that turns a into b, from their common start and end; null when they are equal.
export function findSplice(a: string, b: string): Splice | null {
  if (a === b) return null;
  const most = Math.min(a.length, b.length);
  let start = commonStart(a, b, most);
  if (start > 0 && isHigh(a.charCodeAt(start - 1))) start--;
  let end = commonEnd(a, b, most - start);
  if (end > 0 && isLow(a.charCodeAt(a.length - end))) end--;
  return [start, a.length - start - end, b.slice(start, b.length - end)];
}

// The splice from one record's body to the next one's, found once for both copies that write it. One pair only:
// a cache by record would keep every earlier body alive through the record before it.
let lastSplice: { was: object; record: object; splice: Splice | null } | null = null;

export function spliceBetween(was: object & { body: string }, record: object & { body: string }): Splice | null {
  if (lastSplice !== null && lastSplice.was === was && lastSplice.record === record) return lastSplice.splice;
  const splice = findSplice(was.body, record.body);
  lastSplice = { was, record, splice };
  return splice;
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

// The tag of a record's body, kept by record: records are replaced, never changed in place. A long body is hashed
// after a key, off the key's path (warmBodyTags), so the next key's entry finds the tag of the body it splices over.
const tags = new WeakMap<object, string>();

export function bodyTag(record: object & { body: string }): string {
  let tag = tags.get(record);
  if (tag === undefined) {
    tag = textTag(record.body);
    tags.set(record, tag);
  }
  return tag;
}

let warmTimer: ReturnType<typeof setTimeout> | null = null;
export const warmDelayMs = 100;

export function warmBodyTags(records: readonly (object & { body: string })[]): void {
  if (records.length === 0) return;
  if (warmTimer !== null) clearTimeout(warmTimer);
  warmTimer = setTimeout(() => {
    warmTimer = null;
    for (const record of records) bodyTag(record);
  }, warmDelayMs);
}
