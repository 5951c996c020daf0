import { invoke } from './shell';

// The running application's version, or an empty text when the shell cannot be asked (always outside it).
export async function getAppVersion(): Promise<string> {
  try {
    const version = await invoke('plugin:app|version');
    return typeof version === 'string' ? version : '';
  } catch {
    return '';
  }
}
