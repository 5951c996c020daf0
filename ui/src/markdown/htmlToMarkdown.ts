// Note body HTML (the editor's vocabulary) to Markdown. Text is passed through as it stands: nothing is escaped, so
// the Markdown reads like the note. Elements without a rule give their children; the conversion never fails.

const LF = '\n';

export function collapseBlankLines(text: string): string {
  return text.replace(/\n{3,}/g, '\n\n');
}

// A parser document has no browsing context: nothing in the parsed HTML runs or loads.
function parseInert(html: string): Document {
  return new DOMParser().parseFromString(html, 'text/html');
}

export function htmlToMarkdown(html: string): string {
  return collapseBlankLines(elementToMarkdown(parseInert(html).body)).trim();
}

// The body read as the content of a div, converted without tidying (the note export adds its heading first).
export function bodyToMarkdown(html: string): string {
  const holder = parseInert('').createElement('div');
  holder.innerHTML = html;
  return elementToMarkdown(holder);
}

// Deeper elements give their text alone, so no input sets how deep the conversion recurses. A browser's parser
// stops nesting at 512; a note the editor wrote stays far below either.
const maxDepth = 400;

const headingMarks: Record<string, string> = { h1: '# ', h2: '## ', h3: '### ', h4: '#### ', h5: '##### ', h6: '###### ' };

export function elementToMarkdown(node: Node, prefix = '', depth = 0): string {
  if (node.nodeType === Node.TEXT_NODE) return node.textContent ?? '';
  if (node.nodeType !== Node.ELEMENT_NODE) return '';
  if (depth > maxDepth) return node.textContent ?? '';
  const el = node as Element;
  const children = () => childrenToMarkdown(el, prefix, depth);
  const tag = el.tagName.toLowerCase();
  if (tag in headingMarks) return headingMarks[tag] + children() + LF + LF;
  switch (tag) {
    case 'p':
      return children() + LF + LF;
    case 'strong':
    case 'b':
      return '**' + children() + '**';
    case 'em':
    case 'i':
      return '*' + children() + '*';
    case 's':
    case 'del':
      return '~~' + children() + '~~';
    case 'code':
      return el.parentElement?.tagName.toLowerCase() === 'pre' ? children() : '`' + children() + '`';
    case 'pre':
      return '```' + LF + (el.textContent ?? '') + LF + '```' + LF + LF;
    case 'blockquote':
      return quoteLines(children()) + LF + LF;
    case 'hr':
      return '---' + LF + LF;
    case 'br':
      return LF;
    case 'a':
      return '[' + children() + '](' + (el.getAttribute('href') ?? '') + ')';
    case 'img':
      return '![' + (el.getAttribute('alt') ?? '') + '](' + (el.getAttribute('src') ?? '') + ')' + LF + LF;
    case 'ul':
    case 'ol':
      return listToMarkdown(el, prefix, depth);
    case 'li':
      return childrenToMarkdown(el, prefix + '  ', depth);
    case 'div': {
      const type = el.getAttribute('data-callout');
      if (type) return '> **[' + type + ']**' + LF + quoteLines(children()) + LF + LF;
      return children();
    }
    default:
      return children();
  }
}

function childrenToMarkdown(el: Element, prefix: string, depth: number): string {
  let out = '';
  for (const child of el.childNodes) out += elementToMarkdown(child, prefix, depth + 1);
  return out;
}

function quoteLines(text: string): string {
  return text
    .trim()
    .split(LF)
    .map((line) => '> ' + line)
    .join(LF);
}

function listToMarkdown(list: Element, prefix: string, depth: number): string {
  const ordered = list.tagName.toLowerCase() === 'ol';
  const checklist = !ordered && list.getAttribute('data-type') === 'taskList';
  let out = '';
  Array.from(list.children).forEach((item, i) => {
    let marker = '- ';
    if (ordered) marker = `${i + 1}. `;
    else if (checklist) marker = item.getAttribute('data-checked') === 'true' ? '- [x] ' : '- [ ] ';
    out += prefix + marker + elementToMarkdown(item, prefix, depth + 1).trim() + LF;
  });
  return out + LF;
}
