// Cuts a stored body into pieces between its top-level block elements, so a long body (pasted pictures are
// megabytes of data URLs) can be loaded a piece at a time. Each piece then parses as it would inside the whole
// body. The markup is only followed, never rebuilt: a body whose nesting this reading cannot follow (an element
// left open, a stray closing tag) is not cut at all and loads whole.
const voidElements = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr']);
const rawTextElements = new Set(['script', 'style', 'textarea', 'title', 'xmp', 'noscript', 'iframe', 'noembed', 'noframes']);
const blockElements = new Set(['p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'ul', 'ol', 'table', 'pre', 'blockquote', 'div', 'hr', 'img']);

interface Tag {
  name: string;
  closing: boolean;
  // Just past the tag's ">".
  end: number;
  // A void or self-closed element: nothing inside it.
  empty: boolean;
}

// The tag starting at `at` (a "<"), or null when the "<" begins no tag (plain text) or the tag never ends.
function readTag(html: string, at: number): Tag | null | 'text' {
  const closing = html[at + 1] === '/';
  const nameStart = at + (closing ? 2 : 1);
  const match = /^[a-zA-Z][^\s/>]*/.exec(html.slice(nameStart, nameStart + 32));
  if (!match) return 'text';
  let i = nameStart + match[0].length;
  while (i < html.length) {
    const c = html[i];
    if (c === '"' || c === "'") {
      const close = html.indexOf(c, i + 1);
      if (close < 0) return null;
      i = close + 1;
    } else if (c === '>') {
      const name = match[0].toLowerCase();
      return { name, closing, end: i + 1, empty: voidElements.has(name) || html[i - 1] === '/' };
    } else i++;
  }
  return null;
}

// Just past the end of the element or comment starting at `at`, with the element's name; null when it cannot be
// followed.
function readItem(html: string, at: number): { end: number; name: string } | null {
  if (html.startsWith('<!--', at)) {
    const close = html.indexOf('-->', at + 4);
    return close < 0 ? null : { end: close + 3, name: '#comment' };
  }
  const open = readTag(html, at);
  if (open === 'text') return { end: at + 1, name: '#text' };
  if (!open || open.closing) return null;
  if (open.empty) return { end: open.end, name: open.name };
  if (rawTextElements.has(open.name)) return null;
  let depth = 1;
  let i = open.end;
  for (;;) {
    const lt = html.indexOf('<', i);
    if (lt < 0) return null;
    if (html.startsWith('<!--', lt)) {
      const close = html.indexOf('-->', lt + 4);
      if (close < 0) return null;
      i = close + 3;
      continue;
    }
    const tag = readTag(html, lt);
    if (tag === 'text') {
      i = lt + 1;
      continue;
    }
    if (!tag || (!tag.closing && rawTextElements.has(tag.name))) return null;
    i = tag.end;
    if (tag.empty) continue;
    depth += tag.closing ? -1 : 1;
    if (depth === 0) return tag.name === open.name ? { end: i, name: open.name } : null;
  }
}

// What a top-level item costs the engine to load, in characters of text: a picture's data URL is read once and
// drawn as one box, so its characters cost a small share of a text's (measured in WebKit: a picture of 500 K
// characters about as much as 2,500 characters of text).
const pictureCharsPerTextChar = 200;

function loadCost(name: string, chars: number): number {
  return name === 'img' ? Math.ceil(chars / pictureCharsPerTextChar) : chars;
}

// The body in pieces of at most `pieceChars` characters of load cost, a block costing more in a piece of its own,
// each cut between two top-level block elements; the whole body as its one piece when it cannot be cut. The first
// piece gets a quarter: the note opens with it in the task that mounts the editor, which builds its view of it twice
// (again once its node views are installed), so a note opens about as fast as a short one.
export function bodyPieces(html: string, pieceChars: number): string[] {
  const pieces: string[] = [];
  let pieceStart = 0;
  let pieceCost = 0;
  // Whether the top-level item before the current position is a block element, after which a cut may fall.
  let afterBlock = false;
  let i = 0;
  while (i < html.length) {
    const lt = html.indexOf('<', i);
    const textEnd = lt < 0 ? html.length : lt;
    if (textEnd > i) {
      if (html.slice(i, textEnd).trim() !== '') afterBlock = false;
      pieceCost += textEnd - i;
      i = textEnd;
      continue;
    }
    const item = readItem(html, i);
    if (!item) return [html];
    const block = blockElements.has(item.name);
    const cost = loadCost(item.name, item.end - i);
    const limit = pieces.length === 0 ? pieceChars / 4 : pieceChars;
    if (block && afterBlock && i > pieceStart && pieceCost + cost > limit) {
      pieces.push(html.slice(pieceStart, i));
      pieceStart = i;
      pieceCost = 0;
    }
    if (item.name !== '#comment') afterBlock = block;
    pieceCost += cost;
    i = item.end;
  }
  pieces.push(html.slice(pieceStart));
  return pieces;
}
