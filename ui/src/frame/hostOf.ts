// The host an address points at, for labelling untitled entries; text that is no address comes back unchanged.
export function hostOf(text: string): string {
  const withScheme = /^https?:\/\//i.test(text) ? text : `https://${text}`;
  try {
    return new URL(withScheme).hostname.replace(/^www\./, '');
  } catch {
    return text;
  }
}
