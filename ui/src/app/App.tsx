import { useCallback, useEffect, useState } from 'react';
import { StoreProvider, useStoreOps } from '../store/StoreProvider';
import { AppLock } from '../vault/AppLock';
import { FirstRunGate } from '../vault/FirstRunGate';
import { checkForUpdate } from './checkForUpdate';
import { installQuitKey } from '../desktop/quitRequests';
import { installWindowDrag } from '../desktop/windowDrag';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { ConfirmProvider } from '../frame/ui/ConfirmProvider';
import { AppWindow } from './window/AppWindow';
import { applyTheme, restoreBackground, storedTheme, toggledTheme, type Theme } from './window/theme';

export const firstUpdateCheckMs = 3_000;
export const updateCheckEveryMs = 21_600_000;

// The root lives for the page's whole life, outside the app lock: the theme, the palette attribute and the
// update schedule keep running while the app is locked.
export function App() {
  const [theme, setTheme] = useState<Theme>(storedTheme);
  const toggleTheme = useCallback(() => setTheme(toggledTheme), []);

  useEffect(() => applyTheme(theme), [theme]);

  useEffect(() => {
    restoreBackground();
    const removeDrag = installWindowDrag();
    const removeQuitKey = installQuitKey();
    const first = window.setTimeout(() => void checkForUpdate(false), firstUpdateCheckMs);
    const repeat = window.setInterval(() => void checkForUpdate(false), updateCheckEveryMs);
    return () => {
      removeDrag();
      removeQuitKey();
      window.clearTimeout(first);
      window.clearInterval(repeat);
    };
  }, []);

  return (
    <LanguageProvider>
      <StoreProvider>
        <ConfirmProvider>
          <FirstRunGate>
            <LockedWindow theme={theme} onToggle={toggleTheme} />
          </FirstRunGate>
        </ConfirmProvider>
      </StoreProvider>
    </LanguageProvider>
  );
}

// The window behind the app lock; the lock's closing writes the store's pending changes first.
function LockedWindow({ theme, onToggle }: { theme: Theme; onToggle: () => void }) {
  const { flushSaves } = useStoreOps();
  const onLock = useCallback(() => void flushSaves(), [flushSaves]);
  return (
    <AppLock onLock={onLock}>
      <AppWindow theme={theme} onToggle={onToggle} />
    </AppLock>
  );
}
