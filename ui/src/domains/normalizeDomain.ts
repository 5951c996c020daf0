// Turns a pasted entry (a bare name, a web address, an e-mail address) into a bare lower-case domain name.

const edgeSpace = /^[\s\uFEFF\u00A0]+|[\s\uFEFF\u00A0]+$/g;
const scheme = /^[a-z]+:\/\//;
const label = /^[a-z0-9-]+$/;

export function normalizeDomain(text: string | null | undefined): string | null {
  // Default case mapping, whatever the interface language: "I" is "i", never the dotless "ı".
  let s = (text ?? '').replace(edgeSpace, '').toLowerCase();
  if (s === '') return null;
  s = s.replace(scheme, '');
  s = s.split('/')[0].split('?')[0];
  s = s.slice(s.lastIndexOf('@') + 1);
  s = s.split(':')[0];
  if (s.startsWith('www.')) s = s.slice(4);
  if (s.endsWith('.')) s = s.slice(0, -1);
  const labels = s.split('.');
  if (labels.length < 2 || !labels.every((part) => label.test(part))) return null;
  return s;
}

// The names of a pasted list: cells split at line feeds, commas, semicolons and tabs, each normalised, the
// unusable ones dropped and repeats removed, in order of first appearance.
export function namesFromPaste(text: string): string[] {
  const names: string[] = [];
  const seen = new Set<string>();
  for (const entry of text.split(/[\n,;\t]+/)) {
    const name = normalizeDomain(entry);
    if (name === null || seen.has(name)) continue;
    seen.add(name);
    names.push(name);
  }
  return names;
}
