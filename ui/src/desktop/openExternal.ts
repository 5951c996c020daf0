import { invoke, isDesktopShell } from './shell';

const webScheme = /^https?:\/\//i;

// Opens an address in the system browser. Anything that is not http(s) gets "https://" in front, so no other
// scheme ever reaches the opener. Answers false when the shell's opener failed: its fallback window goes to the
// same system handler, so nothing opens. Outside the shell a window without a referrer cannot be watched, and
// counts as opened.
export async function openExternal(address: string): Promise<boolean> {
  if (!address) return true;
  const url = webScheme.test(address) ? address : `https://${address}`;
  if (isDesktopShell()) {
    try {
      await invoke('plugin:opener|open_url', { url });
      return true;
    } catch {
      window.open(url, '_blank', 'noreferrer');
      return false;
    }
  }
  window.open(url, '_blank', 'noreferrer');
  return true;
}
