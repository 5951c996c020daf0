import { invoke, isDesktopShell } from './shell';

// The picture another program put on the desktop's clipboard, as a data URL: the web engine hands a paste event
// none. Null outside the shell, when the clipboard holds no picture, and on any failure.
export async function readClipboardImage(): Promise<string | null> {
  if (!isDesktopShell()) return null;
  try {
    const url = await invoke('clipboard_image');
    return typeof url === 'string' && url.startsWith('data:image/') ? url : null;
  } catch {
    return null;
  }
}
