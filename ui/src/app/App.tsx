import { lazy, Suspense, useCallback, useEffect, useLayoutEffect, useState } from 'react';
import { StoreProvider, useStoreOps } from '../store/StoreProvider';
import { AppLock } from '../vault/AppLock';
import { FirstRunGate } from '../vault/FirstRunGate';
import { checkForUpdate } from './checkForUpdate';
import { EarlyKeys } from './earlyKeys';
import { installQuitKey, onQuitQuestion } from '../desktop/quitRequests';
import { installWindowDrag } from '../desktop/windowDrag';
import { LanguageProvider, useTranslate } from '../frame/i18n/LanguageProvider';
import { ConfirmProvider, useConfirm } from '../frame/ui/ConfirmProvider';
import { FailureBoundary } from './FailureBoundary';
import { SearchTextsProvider } from './search/SearchTextsProvider';
import { applyTheme, restoreBackground, storedTheme, toggledTheme, type Theme } from './window/theme';

// The window with the notes screen is a file of its own, so the lock screen waits for none of it. It is fetched as
// soon as the lock screen has been drawn, so unlocking finds it ready.
const loadWindow = () => import('./window/AppWindow');
const AppWindow = lazy(() => loadWindow().then((m) => ({ default: m.AppWindow })));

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
    let preload = 0;
    const drawn = requestAnimationFrame(() => {
      // A failure shows when the window is rendered; here it would only be noise.
      preload = window.setTimeout(() => void loadWindow().catch(() => {}));
    });
    return () => {
      cancelAnimationFrame(drawn);
      window.clearTimeout(preload);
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
          <QuitQuestion />
          <FirstRunGate>
            <LockedWindow theme={theme} onToggle={toggleTheme} />
          </FirstRunGate>
        </ConfirmProvider>
      </StoreProvider>
    </LanguageProvider>
  );
}

// A quit the user started while changes are kept nowhere asks first; cancelling keeps the app running.
function QuitQuestion() {
  const t = useTranslate();
  const confirm = useConfirm();
  const { changesUnkept } = useStoreOps();
  useEffect(
    () =>
      onQuitQuestion(async () => {
        if (!changesUnkept()) return true;
        return confirm({ message: t('Değişiklikler kaydedilemedi. Yine de çıkılsın mı?'), confirmLabel: t('Çık') });
      }),
    [changesUnkept, confirm, t],
  );
  return null;
}

function WindowFailure() {
  const t = useTranslate();
  return (
    <div className="notes-empty" role="alert">
      {t('Uygulama penceresi açılamadı.')}
    </div>
  );
}

// The window behind the app lock; the lock's closing writes the store's pending changes first.
function LockedWindow({ theme, onToggle }: { theme: Theme; onToggle: () => void }) {
  const { flushSaves } = useStoreOps();
  const onLock = useCallback(() => void flushSaves(), [flushSaves]);
  const [early] = useState(() => new EarlyKeys());
  const takeEarlyKeys = useCallback(() => early.take(), [early]);
  return (
    <AppLock onLock={onLock}>
      <CatchEarlyKeys early={early} />
      {/* From the unlock on, while the window's file loads: the lock screen holds no texts of the notes. */}
      <SearchTextsProvider>
        <FailureBoundary fallback={<WindowFailure />}>
          <Suspense fallback={null}>
            <AppWindow theme={theme} onToggle={onToggle} takeEarlyKeys={takeEarlyKeys} />
          </Suspense>
        </FailureBoundary>
      </SearchTextsProvider>
    </AppLock>
  );
}

// From the unlock until the window listens; what it caught is dropped at the next lock.
function CatchEarlyKeys({ early }: { early: EarlyKeys }) {
  useLayoutEffect(() => {
    early.listen();
    return () => void early.take();
  }, [early]);
  return null;
}
