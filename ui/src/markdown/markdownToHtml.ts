// Markdown from the assistant to note body HTML the editor loads as it stands. A small line-based subset: no nested
// lists, tables, images or raw HTML (every "<" and "&" arrives escaped), and links only to web and mail addresses.
import { escapeHtml, unescapeHtml } from './escapeHtml';

// Set-aside pieces are marked NUL + number + NUL; input NULs are replaced first so they can never pose as a marker.
const MARK = '\u0000';
const withoutNul = (text: string) => text.replaceAll(MARK, '\uFFFD');

const heldMark = new RegExp(`${MARK}(\\d+)${MARK}`, 'g');
const linkSchemes = /^(https?|mailto):/i;

function emphasis(text: string): string {
  return text
    .replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>')
    .replace(/__([^_]+)__/g, '<strong>$1</strong>')
    .replace(/~~([^~]+)~~/g, '<s>$1</s>')
    .replace(/(^|[^*\w])\*([^\s*](?:[^*]*[^\s*])?)\*(?![*\w])/g, '$1<em>$2</em>')
    .replace(/(^|[^_\w])_([^\s_](?:[^_]*[^\s_])?)_(?![_\w])/g, '$1<em>$2</em>');
}

export function inlineMarkdown(line: string): string {
  const held: string[] = [];
  const hold = (html: string) => `${MARK}${held.push(html) - 1}${MARK}`;
  let text = escapeHtml(withoutNul(line));
  text = text.replace(/`([^`]+)`/g, (_, code: string) => hold(`<code>${code}</code>`));
  // A whole anchor is set aside, so emphasis never cuts its address and never straddles its edges.
  text = text.replace(/\[([^\]]*)\]\(([^)\s]+)\)/g, (_, label: string, address: string) => {
    const target = unescapeHtml(address);
    if (!linkSchemes.test(target)) return label;
    return hold(`<a href="${escapeHtml(target)}">${emphasis(label)}</a>`);
  });
  text = emphasis(text);
  // An anchor may hold code spans set aside before it, so a restored piece is restored in turn.
  const restore = (html: string): string => html.replace(heldMark, (_, n: string) => restore(held[Number(n)]));
  return restore(text);
}

type ListKind = 'ul' | 'ol' | 'task';

const fenceOpen = /^\s*```/;
const fenceClose = /^\s*```\s*$/;
const heading = /^(#{1,6})\s+(.*)$/;
const rule = /^(-{3,}|\*{3,}|_{3,})$/;
const quoteLine = /^\s*>\s?(.*)$/;
const taskItem = /^\s*[-*+]\s+\[([ xX])\]\s+(.*)$/;
const bulletItem = /^\s*[-*+]\s+(.*)$/;
const numberedItem = /^\s*\d+[.)]\s+(.*)$/;

// A closing run of "#" counts only with white space before it, so "C#" stays a title.
function headingText(rest: string): string {
  return rest.trim().replace(/(^|\s)#+$/, '').trim();
}

// A quote's lines are converted again one level down; past this depth a ">" is only text, so no input sets how
// deep the conversion recurses.
const maxQuoteDepth = 32;

export function markdownToHtml(markdown: string): string {
  return blocksToHtml(markdown, 0);
}

function blocksToHtml(markdown: string, depth: number): string {
  const lines = withoutNul(markdown).replace(/\r\n?/g, '\n').split('\n');
  const out: string[] = [];
  let paragraph: string[] = [];
  let list: { kind: ListKind; items: string[] } | null = null;
  let quote: string[] = [];

  const closeParagraph = () => {
    if (paragraph.length) out.push(`<p>${paragraph.map(inlineMarkdown).join('<br>')}</p>`);
    paragraph = [];
  };
  const closeList = () => {
    if (!list) return;
    const items = list.items.join('');
    if (list.kind === 'task') out.push(`<ul data-type="taskList">${items}</ul>`);
    else out.push(`<${list.kind}>${items}</${list.kind}>`);
    list = null;
  };
  const closeQuote = () => {
    if (quote.length) out.push(`<blockquote>${blocksToHtml(quote.join('\n'), depth + 1)}</blockquote>`);
    quote = [];
  };
  const closeAll = () => {
    closeParagraph();
    closeList();
    closeQuote();
  };
  const addItem = (kind: ListKind, html: string) => {
    closeParagraph();
    if (list?.kind !== kind) {
      closeList();
      list = { kind, items: [] };
    }
    list.items.push(html);
  };

  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (fenceOpen.test(line)) {
      closeAll();
      const code: string[] = [];
      for (i++; i < lines.length && !fenceClose.test(lines[i]); i++) code.push(lines[i]);
      out.push(`<pre><code>${escapeHtml(code.join('\n'))}</code></pre>`);
      continue;
    }
    if (line.trim() === '') {
      closeAll();
      continue;
    }
    const h = heading.exec(line);
    if (h) {
      closeAll();
      const level = Math.min(h[1].length, 3);
      out.push(`<h${level}>${inlineMarkdown(headingText(h[2]))}</h${level}>`);
      continue;
    }
    if (rule.test(line.replace(/\s/g, ''))) {
      closeAll();
      out.push('<hr>');
      continue;
    }
    const q = depth < maxQuoteDepth ? quoteLine.exec(line) : null;
    if (q) {
      closeParagraph();
      closeList();
      quote.push(q[1]);
      continue;
    }
    closeQuote();
    const task = taskItem.exec(line);
    if (task) {
      const checked = task[1] === ' ' ? 'false' : 'true';
      addItem('task', `<li data-type="taskItem" data-checked="${checked}"><p>${inlineMarkdown(task[2].trim())}</p></li>`);
      continue;
    }
    const bullet = bulletItem.exec(line);
    if (bullet) {
      addItem('ul', `<li><p>${inlineMarkdown(bullet[1].trim())}</p></li>`);
      continue;
    }
    const numbered = numberedItem.exec(line);
    if (numbered) {
      addItem('ol', `<li><p>${inlineMarkdown(numbered[1].trim())}</p></li>`);
      continue;
    }
    closeList();
    paragraph.push(line.trim());
  }
  closeAll();
  return out.join('');
}
