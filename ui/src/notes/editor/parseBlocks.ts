// Parses a piece of a stored body into the engine's blocks with each picture's data URL held aside. WebKit's HTML
// parser takes about 10 ms to read a 500 K data URL and each read of the attribute copies it again (another 10 ms
// through the parse rules), while the engine needs the text only once, as the node's attribute: the parser reads a
// short stand-in instead and the node gets the held text. Only a plain `src="data:…"` of an `img` tag is held (no
// character reference, no line break, so the parser would read it unchanged); where a stand-in does not come back
// as exactly one picture's address, the piece is parsed again as it is.
import { createDocument } from '@tiptap/core';
import { Fragment, type Node as DocNode, type Schema } from '@tiptap/pm/model';

const pictureSource = /(<img\b[^>]*?\ssrc=")(data:[A-Za-z0-9+/=;,:._%-]*)"/gi;
const standIn = 'data:,held-picture-';

function withAddresses(fragment: Fragment, held: readonly string[], seen: Set<number>): Fragment {
  let changed = false;
  const children: DocNode[] = [];
  fragment.forEach((child) => {
    let next = child;
    const src: unknown = child.attrs.src;
    if (child.type.name === 'image' && typeof src === 'string' && src.startsWith(standIn)) {
      const index = Number(src.slice(standIn.length));
      if (Number.isInteger(index) && index < held.length && !seen.has(index)) {
        seen.add(index);
        next = child.type.create({ ...child.attrs, src: held[index] }, null, child.marks);
      }
    } else if (child.childCount > 0) {
      const content = withAddresses(child.content, held, seen);
      if (content !== child.content) next = child.copy(content);
    }
    changed ||= next !== child;
    children.push(next);
  });
  return changed ? Fragment.fromArray(children) : fragment;
}

export function parseBlocks(html: string, schema: Schema): Fragment {
  const held: string[] = [];
  const light = html.includes(standIn)
    ? html
    : html.replace(pictureSource, (_match, head: string, address: string) => `${head}${standIn}${held.push(address) - 1}"`);
  const blocks = createDocument(light, schema).content;
  if (held.length === 0) return blocks;
  const seen = new Set<number>();
  const whole = withAddresses(blocks, held, seen);
  return seen.size === held.length ? whole : createDocument(html, schema).content;
}
