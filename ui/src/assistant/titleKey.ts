// How the inbox compares titles, task names and folder names: letter case, the Turkish dotted and dotless i and
// runs of white space do not count.

export function normalizeTitle(text: string): string {
  return text.toLowerCase().replace(/i\u0307/g, 'i').replace(/ı/g, 'i');
}

// A stored title or name may be absent or null: it compares as the empty text.
export function titleKey(text: string | null | undefined): string {
  return normalizeTitle((typeof text === 'string' ? text : '').replace(/\s+/g, ' ').trim());
}
