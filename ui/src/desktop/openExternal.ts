import { invoke, isDesktopShell } from './shell';

const webScheme = /^https?:\/\//i;

// Opens an address in the system browser. Anything that is not http(s) gets "https://" in front, so no other
// scheme ever reaches the opener.
export async function openExternal(address: string): Promise<void> {
  if (!address) return;
  const url = webScheme.test(address) ? address : `https://${address}`;
  if (isDesktopShell()) {
    try {
      await invoke('plugin:opener|open_url', { url });
      return;
    } catch {
      // falls back to a browser window below
    }
  }
  window.open(url, '_blank', 'noreferrer');
}
