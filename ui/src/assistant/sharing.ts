// The sharing switch: the stored setting, read afresh at every use, and the window event that makes the bridge
// service act on a change at once.
import { loadSettings, saveSettings } from '../store/records/settings';

export const sharingEvent = 'velora:settings';

export function isSharing(): boolean {
  return loadSettings().claudeLink;
}

export function setSharing(on: boolean): void {
  saveSettings({ claudeLink: on });
  window.dispatchEvent(new Event(sharingEvent));
}
