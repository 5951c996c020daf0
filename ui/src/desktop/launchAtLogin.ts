import { invoke, isDesktopShell, shellAnswersYes } from './shell';

export function getLaunchAtLogin(): Promise<boolean> {
  return shellAnswersYes('plugin:autostart|is_enabled');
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
