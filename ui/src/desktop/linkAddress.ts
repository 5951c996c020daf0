// Which addresses a link in a note may carry. The same test guards every way a link arrives: typed or pasted
// addresses, the link prompt, links inside a stored or pasted body, and the links of an exported note.

export const linkSchemes: readonly string[] = ['http', 'https', 'ftp', 'ftps', 'mailto', 'tel', 'callto', 'sms', 'cid', 'xmpp'];

// Before it reads a scheme the browser drops leading and trailing controls and blanks and every tab or line break
// inside, so " java\tscript:" still runs as script: read the scheme the same way.
const tabsAndBreaks = /[\t\n\r]/g;
const schemePattern = /^([a-zA-Z][a-zA-Z0-9+.-]*):/;

function trimControlsAndBlanks(text: string): string {
  let start = 0;
  let end = text.length;
  while (start < end && text.charCodeAt(start) <= 0x20) start++;
  while (end > start && text.charCodeAt(end - 1) <= 0x20) end--;
  return text.slice(start, end);
}

// An address without a scheme (a bare host, a path) is allowed; one with a scheme only when the scheme is listed.
export function isAllowedAddress(address: string | null | undefined): boolean {
  if (!address) return true;
  const cleaned = trimControlsAndBlanks(address).replace(tabsAndBreaks, '');
  const scheme = schemePattern.exec(cleaned);
  return scheme === null || linkSchemes.includes(scheme[1].toLowerCase());
}

// Which addresses a picture in a note may carry: one inside the body (a data URL, as pasted and picked pictures are
// kept) or on the web. A local path (file:) or any other scheme names something only this machine may have, and
// would leave with every export of the note: the editor refuses it as it arrives, so an export keeps every picture
// the editor shows.
const imageSchemes = /^(data|https?):/i;

export function isAllowedImageAddress(address: string | null | undefined): boolean {
  if (!address) return false;
  return imageSchemes.test(trimControlsAndBlanks(address).replace(tabsAndBreaks, ''));
}
