import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { LogoMark } from '../frame/ui/LogoMark';
import { LanguageToggle } from './LanguageToggle';
import { StorageWarning } from './StorageWarning';
import { LockFields } from './LockFields';
import { biometricUnlock, fingerprintAvailable } from './lockPassword';
import { useLockForm } from './useLockForm';
import './lock.css';

export const idleLimitMs = 7_200_000;
const idleEvents = ['mousemove', 'mousedown', 'keydown', 'wheel', 'touchstart', 'scroll'] as const;

// Closed at every start; renders its children only while open and closes again after two hours without input.
// The typed text lives here, not in the lock screen, so what was typed before a fingerprint unlock is there again
// at the next lock.
// onLock runs as the lock closes, before the window's screens are taken down (the store writes what is pending).
export function AppLock({ children, onLock }: { children: ReactNode; onLock?: () => void }) {
  const t = useTranslate();
  const [open, setOpen] = useState(false);
  const unlockWithPassword = useCallback(() => setOpen(true), []);
  const form = useLockForm(unlockWithPassword);
  const { clearError, forgetPending } = form;

  // Each closed period has its own number: a fingerprint answer from an earlier one changes nothing.
  const closedPeriod = useRef(0);
  const tryTouchId = useCallback(() => {
    const asked = closedPeriod.current;
    void biometricUnlock().then((passed) => {
      if (!passed || asked !== closedPeriod.current) return;
      forgetPending();
      clearError();
      setOpen(true);
    });
  }, [clearError, forgetPending]);

  // Every time the lock closes (and when it is created), where the shell has a reader with an enrolled finger,
  // the fingerprint is offered at once, and its button shows.
  const [fingerprint, setFingerprint] = useState<boolean | null>(null);
  useEffect(() => {
    if (open) {
      closedPeriod.current += 1;
      return;
    }
    const asked = closedPeriod.current;
    setFingerprint(null);
    void fingerprintAvailable().then((available) => {
      if (asked !== closedPeriod.current) return;
      setFingerprint(available);
      if (available) tryTouchId();
    });
  }, [open, tryTouchId]);

  useEffect(() => {
    if (!open) return;
    const lock = () => {
      onLock?.();
      setOpen(false);
    };
    let timer = window.setTimeout(lock, idleLimitMs);
    const restart = () => {
      window.clearTimeout(timer);
      timer = window.setTimeout(lock, idleLimitMs);
    };
    for (const name of idleEvents) window.addEventListener(name, restart, { passive: true });
    return () => {
      window.clearTimeout(timer);
      for (const name of idleEvents) window.removeEventListener(name, restart);
    };
  }, [open, onLock]);

  if (open) return <>{children}</>;
  return (
    <div className="lock-screen" data-drag-region="">
      <LanguageToggle />
      <div className="lock-box">
        <LogoMark size={46} />
        <div className="lock-title">Velora CRM</div>
        <div className="lock-sub">{t('Devam etmek için parolanı gir')}</div>
        <StorageWarning />
        <LockFields
          form={form}
          submitLabel={t('Kilidi Aç')}
          touchId={fingerprint ? { icon: 'focus', onPress: tryTouchId } : undefined}
          fingerprintChecked={fingerprint !== null}
        />
      </div>
    </div>
  );
}
