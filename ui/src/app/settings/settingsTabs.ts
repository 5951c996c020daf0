export type SettingsTabId = 'genel' | 'guvenlik' | 'veri' | 'bildirim' | 'claude' | 'hakkinda';

export interface SettingsTab {
  id: SettingsTabId;
  // Turkish; shown through translate.
  label: string;
  icon: string;
}

export const settingsTabs: readonly SettingsTab[] = [
  { id: 'genel', label: 'Genel', icon: 'settings' },
  { id: 'guvenlik', label: 'Güvenlik', icon: 'lock' },
  { id: 'veri', label: 'Veri', icon: 'archive' },
  { id: 'bildirim', label: 'Bildirimler', icon: 'bell' },
  { id: 'claude', label: 'Claude', icon: 'bolt' },
  { id: 'hakkinda', label: 'Hakkında', icon: 'star' },
];
