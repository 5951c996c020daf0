import { createContext, useCallback, useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { isDesktopShell } from '../desktop/shell';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { SectionLockPanel } from './LockFields';
import { biometricUnlock } from './lockPassword';
import { useLockForm } from './useLockForm';
import './lock.css';

// The password the enclosing section lock was opened with; null when it was opened by Touch ID or outside one.
const SectionPasswordContext = createContext<string | null>(null);

export function useSectionPassword(): string | null {
  return useContext(SectionPasswordContext);
}

interface SectionLockProps {
  title: string;
  hint?: string;
  children: ReactNode;
}

interface Opened {
  password: string | null;
}

// Created closed on every entry to a protected screen; the open state belongs to this instance alone.
export function SectionLock({ title, hint, children }: SectionLockProps) {
  const t = useTranslate();
  const [opened, setOpened] = useState<Opened | null>(null);
  const openWithPassword = useCallback((password: string) => setOpened({ password }), []);
  const form = useLockForm(openWithPassword);
  const { clearError, forgetPending } = form;

  const tryTouchId = useCallback(
    (stillMounted: () => boolean) => {
      void biometricUnlock().then((passed) => {
        if (!passed || !stillMounted()) return;
        forgetPending();
        clearError();
        setOpened((current) => current ?? { password: null });
      });
    },
    [clearError, forgetPending],
  );

  // Inside the shell a new section lock asks Touch ID once, at once; an answer after it was dropped is ignored.
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    if (isDesktopShell()) tryTouchId(() => alive.current);
    return () => {
      alive.current = false;
    };
  }, [tryTouchId]);

  if (opened) {
    return <SectionPasswordContext.Provider value={opened.password}>{children}</SectionPasswordContext.Provider>;
  }
  return (
    <SectionLockPanel
      title={title}
      sub={hint ?? t('Bu bölüm parola korumalı.')}
      form={form}
      submitLabel={t('Aç')}
      touchId={isDesktopShell() ? { icon: 'touchid', onPress: () => tryTouchId(() => alive.current) } : undefined}
    />
  );
}
