// A note body cleaned for a file that leaves the app: only the markup the note editor itself writes survives, so a
// body restored from elsewhere carries no script, handler, frame, object, form or foreign address into an export.
import DOMPurify, { type DOMPurify as Purifier } from 'dompurify';
import { isAllowedAddress, isAllowedImageAddress } from './linkAddress';

// What the editor's nodes and marks serialise to.
const tags = [
  'p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'strong', 'em', 'u', 's', 'code', 'a', 'span', 'br', 'hr',
  'ul', 'ol', 'li', 'label', 'input', 'div', 'blockquote', 'pre', 'img',
  'table', 'colgroup', 'col', 'tbody', 'tr', 'th', 'td',
];
const attributes = [
  'href', 'target', 'rel', 'style', 'class', 'start', 'type', 'checked', 'src', 'alt', 'title', 'width', 'height',
  'colspan', 'rowspan', 'colwidth', 'data-type', 'data-checked', 'data-callout', 'data-latex',
];

// Font sizes on spans and widths of tables and columns, each a plain value: no url(), quotes or escapes.
const styleDeclaration = /^(font-size|min-width|width)\s*:\s*[\w.%-]+$/i;

function isEditorStyle(style: string): boolean {
  const declarations = style.split(';').map((d) => d.trim()).filter((d) => d !== '');
  return declarations.every((d) => styleDeclaration.test(d));
}

function keepsAttribute(name: string, value: string): boolean {
  if (name === 'href') return isAllowedAddress(value);
  if (name === 'src') return isAllowedImageAddress(value);
  if (name === 'style') return isEditorStyle(value);
  return true;
}

let purifier: Purifier | null = null;

// One instance of its own, so its rules never reach another user of the library.
function notePurifier(): Purifier {
  if (purifier) return purifier;
  const own = DOMPurify(window);
  own.addHook('uponSanitizeAttribute', (_element, data) => {
    if (!keepsAttribute(data.attrName, data.attrValue)) data.keepAttr = false;
  });
  own.addHook('afterSanitizeAttributes', (element) => {
    // A checklist's box is the only field the editor writes; an image without a usable source shows nothing.
    const tag = element.nodeName.toLowerCase();
    if (tag === 'input' && element.getAttribute('type') !== 'checkbox') element.remove();
    else if (tag === 'img' && !element.hasAttribute('src')) element.remove();
  });
  purifier = own;
  return own;
}

export function sanitizeNoteHtml(html: string): string {
  return notePurifier().sanitize(html, {
    ALLOWED_TAGS: tags,
    ALLOWED_ATTR: attributes,
    ALLOW_DATA_ATTR: false,
    ALLOW_ARIA_ATTR: false,
  });
}
