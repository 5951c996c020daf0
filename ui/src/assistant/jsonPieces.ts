// A JSON object kept as pieces: each member's value, or each element of an array member, serialised once in its
// compact form (for comparing) and its indented form (for the file). Unchanged records keep their cached pieces,
// so comparing two versions costs one reference check per piece and writing never serialises the whole object
// again.

export interface Piece {
  compact: string;
  pretty: string;
}

export type Member = { name: string; elements: Piece[] } | { name: string; value: Piece };

// Members sit at depth 1 of the file and array elements at depth 2; two blanks a level, as JSON.stringify(v, null, 2).
export function piece(value: unknown, depth: number): Piece {
  const pad = ' '.repeat(2 * depth);
  // JSON text holds no raw line feed inside a string, so every line feed is a line of the layout.
  const pretty = JSON.stringify(value, null, 2).replace(/\n/g, `\n${pad}`);
  return { compact: JSON.stringify(value), pretty };
}

export function elementPiece(value: unknown): Piece {
  const p = piece(value, 2);
  return { compact: p.compact, pretty: `    ${p.pretty}` };
}

export function samePieces(a: readonly Member[] | null, b: readonly Member[]): boolean {
  if (a === b) return true;
  if (!a || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i];
    const y = b[i];
    if (x.name !== y.name) return false;
    if ('value' in x) {
      if (!('value' in y) || x.value.compact !== y.value.compact) return false;
      continue;
    }
    if (!('elements' in y) || x.elements.length !== y.elements.length) return false;
    for (let k = 0; k < x.elements.length; k++) {
      if (x.elements[k].compact !== y.elements[k].compact) return false;
    }
  }
  return true;
}

// The compact text of the object the pieces stand for (what JSON.stringify gives).
export function compactText(members: readonly Member[]): string {
  const parts = members.map((m) =>
    'value' in m ? `${JSON.stringify(m.name)}:${m.value.compact}` : `${JSON.stringify(m.name)}:[${m.elements.map((e) => e.compact).join(',')}]`,
  );
  return `{${parts.join(',')}}`;
}

// The file: the time stamp first, then the members, laid out as JSON.stringify(object, null, 2) lays them out.
export function prettyText(stamp: string, members: readonly Member[]): string {
  const lines = [`  "guncelleme": ${JSON.stringify(stamp)}`];
  for (const m of members) {
    const key = `  ${JSON.stringify(m.name)}: `;
    if ('value' in m) lines.push(key + m.value.pretty);
    else if (m.elements.length === 0) lines.push(`${key}[]`);
    else lines.push(`${key}[\n${m.elements.map((e) => e.pretty).join(',\n')}\n  ]`);
  }
  return `{\n${lines.join(',\n')}\n}`;
}
