// The body's HTML as the engine's getHTML() gives it, built one top-level block at a time and kept per block. The
// engine's documents share every block a change did not touch, so after a key only the changed block is serialised
// again: a body with pasted pictures (megabytes of data URLs) costs a join, not a new serialisation of each picture.
// One difference: a font size is written as the stored vocabulary has it, "font-size: 18px", where the browser's
// style text would end in a semicolon.
import { DOMSerializer, Fragment, type Node as DocNode, type Schema } from '@tiptap/pm/model';

export function bodyHtmlBuilder(schema: Schema): (doc: DocNode) => string {
  const serializer = DOMSerializer.fromSchema(schema);
  const container = document.implementation.createHTMLDocument().createElement('div');
  const byBlock = new WeakMap<DocNode, string>();
  return (doc) => {
    const parts: string[] = [];
    doc.forEach((block) => {
      let html = byBlock.get(block);
      if (html === undefined) {
        container.replaceChildren(serializer.serializeFragment(Fragment.from(block), { document: container.ownerDocument }));
        for (const span of container.querySelectorAll('span[style]')) {
          span.setAttribute('style', (span.getAttribute('style') ?? '').replace(/;\s*$/, ''));
        }
        html = container.innerHTML;
        byBlock.set(block, html);
      }
      parts.push(html);
    });
    return parts.join('');
  };
}
