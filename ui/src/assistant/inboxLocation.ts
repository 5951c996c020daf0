// How the index file names the inbox for an assistant that reads the data folder itself: the folder the desktop
// shell and the tool server share. The shell tells where it is; until it has answered (or when it cannot), the
// folder's default place on this platform stands in.
import { invoke } from '../desktop/shell';

export const defaultInboxFolder = '~/.local/share/dev.norvik.velora/gelen';

let known: string | null = null;

export function inboxFolderText(): string {
  return known ?? defaultInboxFolder;
}

export async function learnInboxFolder(): Promise<void> {
  if (known !== null) return;
  try {
    const folder = await invoke('app_data_folder');
    if (typeof folder === 'string' && folder !== '') known = `${folder.replace(/\/+$/, '')}/gelen`;
  } catch {
    // the default stays
  }
}
