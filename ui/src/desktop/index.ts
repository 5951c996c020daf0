// The desktop services the screens use; each works inside the shell and has a fallback or neutral answer outside.
export { isDesktopShell } from './shell';
export { openExternal } from './openExternal';
export { getLaunchAtLogin, setLaunchAtLogin } from './launchAtLogin';
export { saveTextFile } from './saveTextFile';
export { getAppVersion } from './appVersion';
export { tellShellLanguage, type ShellTexts } from './shellLanguage';
