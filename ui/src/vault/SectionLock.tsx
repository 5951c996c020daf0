import { createContext, useCallback, useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { SectionLockPanel } from './LockFields';
import { biometricUnlock, fingerprintAvailable } from './lockPassword';
import { useLockForm } from './useLockForm';
import './lock.css';

// The password the enclosing section lock was opened with; null when it was opened by fingerprint. Undefined only
// outside a section lock.
const SectionPasswordContext = createContext<string | null | undefined>(undefined);

// Throws outside a SectionLock: a protected screen mounted without its lock is a wiring fault, not an opened lock.
export function useSectionPassword(): string | null {
  const password = useContext(SectionPasswordContext);
  if (password === undefined) throw new Error('The section password is read outside SectionLock');
  return password;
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

  // Where the shell has a reader with an enrolled finger, a new section lock asks for the fingerprint once, at
  // once, and shows its button; an answer after the lock was dropped is ignored.
  const alive = useRef(true);
  const [fingerprint, setFingerprint] = useState<boolean | null>(null);
  useEffect(() => {
    alive.current = true;
    void fingerprintAvailable().then((available) => {
      if (!alive.current) return;
      setFingerprint(available);
      if (available) tryTouchId(() => alive.current);
    });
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
      touchId={fingerprint ? { icon: 'touchid', onPress: () => tryTouchId(() => alive.current) } : undefined}
      fingerprintChecked={fingerprint !== null}
    />
  );
}
