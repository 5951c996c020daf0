// A link between notes is plain text: "[[", a title without "]" (an inner "[" is allowed), "]]". The store's link
// scan and the editor's link marks read it the same way.
const linkPattern = /\[\[([^\]]+)\]\]/g;

// Every link in a text, in order: the whole match, its place, and the title untrimmed as group 1.
export function linkMatches(text: string) {
  return text.matchAll(linkPattern);
}
