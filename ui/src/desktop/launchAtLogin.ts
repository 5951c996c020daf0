import { invoke, isDesktopShell } from './shell';

export async function getLaunchAtLogin(): Promise<boolean> {
  if (!isDesktopShell()) return false;
  try {
    return (await invoke('plugin:autostart|is_enabled')) === true;
  } catch {
    return false;
  }
}

// The caller shows the state it asked for; a failure is not reported.
export async function setLaunchAtLogin(on: boolean): Promise<void> {
  if (!isDesktopShell()) return;
  try {
    await (on ? invoke('plugin:autostart|enable') : invoke('plugin:autostart|disable'));
  } catch {
    // swallowed by design
  }
}
