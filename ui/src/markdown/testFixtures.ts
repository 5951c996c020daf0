// What the two conversions must keep of a body: tags, the attributes that carry meaning, and the text. A checklist
// item's checkbox and the wrapper around its blocks are presentation and left out.
export function bodyStructure(html: string): string {
  const walk = (node: Node): string => {
    if (node.nodeType === Node.TEXT_NODE) return node.textContent ?? '';
    if (node.nodeType !== Node.ELEMENT_NODE) return '';
    const el = node as Element;
    const tag = el.tagName.toLowerCase();
    const inner = Array.from(el.childNodes, walk).join('');
    if (tag === 'label') return '';
    if (tag === 'div' && el.parentElement?.tagName.toLowerCase() === 'li') return inner;
    const attrs = ['href', 'data-type', 'data-checked']
      .filter((name) => el.hasAttribute(name))
      .map((name) => ` ${name}=${JSON.stringify(el.getAttribute(name))}`)
      .join('');
    return tag === 'br' || tag === 'hr' ? `<${tag}>` : `<${tag}${attrs}>${inner}</${tag}>`;
  };
  return Array.from(new DOMParser().parseFromString(html, 'text/html').body.childNodes, walk).join('\n');
}
