// The shell draws some pieces itself (the page's alert, confirm and prompt boxes, the text fields' edit menu, the
// date picker) and would speak the desktop's language in them; the page tells it the language it shows.
import { invoke, isDesktopShell, type ShellTexts } from './shell';

export type { ShellTexts };

export function tellShellLanguage(lang: 'tr' | 'en', texts: ShellTexts): void {
  if (!isDesktopShell()) return;
  // A shell that cannot follow keeps its own language; nothing on the page depends on it.
  invoke('set_shell_language', { lang, texts }).catch(() => {});
}
