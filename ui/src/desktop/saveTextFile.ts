import { invoke, isDesktopShell, type FileFilter } from './shell';

// Inside the shell: the native save dialog and a UTF-8 write. A cancelled dialog writes nothing; any failure, and
// every call outside the shell, offers the text as a browser download under the same name.
export async function saveTextFile(fileName: string, text: string, filters: FileFilter[]): Promise<void> {
  if (isDesktopShell()) {
    try {
      const path = await invoke('plugin:dialog|save', { defaultPath: fileName, filters });
      if (path === null || path === undefined) return;
      await invoke('plugin:fs|write_text_file', { path, data: text });
      return;
    } catch {
      // falls back to the page download below
    }
  }
  downloadText(fileName, text);
}

function downloadText(fileName: string, text: string): void {
  try {
    const address = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = address;
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    URL.revokeObjectURL(address);
  } catch {
    // nothing is reported either way
  }
}
