// Domain ids are whole numbers from 1 to the largest one a double holds exactly: above it, adding one can give the
// same number again. Anything else (absent, null, a text, 0, a fraction, a negative or a larger number) is no id.
export function isDomainId(id: unknown): id is number {
  return Number.isSafeInteger(id) && (id as number) > 0;
}

// Hands out ids that none of `taken` holds: one above the highest while there is room above it (so a new domain
// follows the highest, and the highest's id comes again once it is deleted), else the lowest free one.
export function domainIdsBeside(taken: Iterable<number>): () => number {
  const held = new Set<number>();
  let highest = 0;
  for (const id of taken) {
    if (!isDomainId(id)) continue;
    held.add(id);
    if (id > highest) highest = id;
  }
  let lowest = 1;
  return () => {
    let id: number;
    if (highest < Number.MAX_SAFE_INTEGER) id = ++highest;
    else {
      while (held.has(lowest)) lowest++;
      id = lowest;
    }
    held.add(id);
    return id;
  };
}
