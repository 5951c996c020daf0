// The find bar's search: occurrences inside one text run, matched without regard to letter case.
import type { Node as DocNode } from '@tiptap/pm/model';
import { lowerKeepingPositions } from '../../base/lowerCase';

export interface FoundRange {
  from: number;
  to: number;
}

// The first occurrence starting at or after `from`, else the first of the document (the search wraps). Overlapping
// occurrences count: the next search in a run starts one character after the previous start.
export function findNext(doc: DocNode, findText: string, from: number): FoundRange | null {
  const query = lowerKeepingPositions(findText.trim());
  if (query === '') return null;
  let first: FoundRange | null = null;
  let chosen: FoundRange | null = null;
  doc.descendants((node, pos) => {
    if (chosen) return false;
    if (!node.isText || !node.text) return true;
    const text = lowerKeepingPositions(node.text);
    for (let at = text.indexOf(query); at >= 0; at = text.indexOf(query, at + 1)) {
      const range = { from: pos + at, to: pos + at + query.length };
      first ??= range;
      if (range.from >= from) {
        chosen = range;
        return false;
      }
    }
    return false;
  });
  return chosen ?? first;
}
