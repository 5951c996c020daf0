// Lower-casing for searches that must find a hit's place in the original text. A few capitals lower to more than
// one unit ("İ" becomes "i" plus a combining dot), so the two searches handle them in two ways: the global search
// tests a hit against the full lower case, so its snippet must lower the same way and map each unit back; the find
// bar marks ranges of the editor's text by position, so it keeps one unit for each ("İ" reads as plain "i").

export interface LoweredText {
  lower: string;
  // For each unit of `lower`, the unit of the original it came from, and one more entry for the end.
  origin: number[];
}

function lowerEach(text: string, onePerUnit: boolean, origin: number[] | null): string {
  let lower = '';
  let i = 0;
  for (const ch of text) {
    let low = ch.toLowerCase();
    if (onePerUnit) {
      const first = String.fromCodePoint(low.codePointAt(0) ?? 0);
      low = first.length === ch.length ? first : ch;
    }
    if (origin) for (let k = 0; k < low.length; k++) origin.push(i);
    lower += low;
    i += ch.length;
  }
  origin?.push(text.length);
  return lower;
}

// The full lower case, code point by code point, with where each unit came from.
export function lowerWithOrigins(text: string): LoweredText {
  const origin: number[] = [];
  const lower = lowerEach(text, false, origin);
  return { lower, origin };
}

// Lower case with one unit for each unit of the original, so a position in the result is the same in the text.
export function lowerKeepingPositions(text: string): string {
  return lowerEach(text, true, null);
}
