// A JSON object kept as pieces: each member's value, or each element of an array member, serialised once in the
// indented form the file holds. Unchanged records keep their cached pieces, so comparing two versions costs one
// reference check per piece and writing never serialises the whole object again. The layout is fixed, so equal
// pieces mean equal content.

export type Member = { name: string; elements: string[] } | { name: string; value: string };

// Members sit at depth 1 of the file and array elements at depth 2; two blanks a level, as JSON.stringify(v, null, 2).
export function valuePiece(value: unknown): string {
  // JSON text holds no raw line feed inside a string, so every line feed is a line of the layout.
  return JSON.stringify(value, null, 2).replace(/\n/g, '\n  ');
}

export function elementPiece(value: unknown): string {
  return `    ${JSON.stringify(value, null, 2).replace(/\n/g, '\n    ')}`;
}

export function samePieces(a: readonly Member[] | null, b: readonly Member[]): boolean {
  if (a === b) return true;
  if (!a || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i];
    const y = b[i];
    if (x.name !== y.name) return false;
    if ('value' in x) {
      if (!('value' in y) || x.value !== y.value) return false;
      continue;
    }
    if (!('elements' in y) || x.elements.length !== y.elements.length) return false;
    for (let k = 0; k < x.elements.length; k++) {
      if (x.elements[k] !== y.elements[k]) return false;
    }
  }
  return true;
}

// The file: the time stamp first, then the members, laid out as JSON.stringify(object, null, 2) lays them out.
// The text is joined once from its parts: a share file of many megabytes is copied a single time.
export function prettyText(stamp: string, members: readonly Member[]): string {
  const parts: string[] = ['{\n  "guncelleme": ', JSON.stringify(stamp)];
  for (const m of members) {
    parts.push(',\n  ', JSON.stringify(m.name), ': ');
    if ('value' in m) parts.push(m.value);
    else if (m.elements.length === 0) parts.push('[]');
    else {
      parts.push('[\n');
      for (let i = 0; i < m.elements.length; i++) parts.push(i === 0 ? '' : ',\n', m.elements[i]);
      parts.push('\n  ]');
    }
  }
  parts.push('\n}');
  return parts.join('');
}
