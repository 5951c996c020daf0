import { invoke, isDesktopShell, type FileFilter } from './shell';

// Inside the shell: the native save dialog and a UTF-8 write. A cancelled dialog writes nothing; a failed dialog or
// write is told in an error box titled with the caller's message (the file name when it gives none) and the
// shell's reason. The shell never saves a page download, so there is no fallback to one. Outside the shell the text
// is offered as a browser download under the same name.
export async function saveTextFile(
  fileName: string,
  text: string,
  filters: FileFilter[],
  failureTitle?: string,
): Promise<void> {
  if (!isDesktopShell()) return downloadText(fileName, text);
  try {
    const path = await invoke('plugin:dialog|save', { defaultPath: fileName, filters });
    if (path === null || path === undefined) return;
    await invoke('plugin:fs|write_text_file', { path, data: text });
  } catch (reason) {
    await invoke('plugin:dialog|message', {
      title: failureTitle ?? fileName,
      message: String(reason),
      kind: 'error',
    }).catch(() => {});
  }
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
