import { useCallback, useEffect, useRef, useState } from 'react';
import { checkLockPassword } from './lockPassword';

export interface LockForm {
  text: string;
  error: boolean;
  checking: boolean;
  change: (text: string) => void;
  submit: () => void;
  clearError: () => void;
  // Makes the answer of a check still running count for nothing (the lock opened another way meanwhile).
  forgetPending: () => void;
}

// The password form shared by the app lock and the section locks: one check at a time, the field emptied after
// every answer, the error line only after a wrong password. A check that fails (no Web Crypto) ends the checking
// state and leaves the lock closed.
export function useLockForm(onUnlock: (password: string) => void): LockForm {
  const [text, setText] = useState('');
  const [error, setError] = useState(false);
  const [checking, setChecking] = useState(false);
  const running = useRef(false);
  const generation = useRef(0);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const change = useCallback((next: string) => {
    setText(next);
    setError(false);
  }, []);

  const submit = useCallback(() => {
    if (running.current || text === '') return;
    running.current = true;
    setChecking(true);
    const asked = generation.current;
    const password = text;
    void checkLockPassword(password)
      .then(
        (ok) => ok,
        () => null,
      )
      .then((answer) => {
        running.current = false;
        if (!mounted.current) return;
        setChecking(false);
        if (asked !== generation.current) return;
        setText('');
        if (answer === true) {
          setError(false);
          onUnlock(password);
        } else if (answer === false) {
          setError(true);
        }
      });
  }, [text, onUnlock]);

  const clearError = useCallback(() => setError(false), []);
  const forgetPending = useCallback(() => {
    generation.current += 1;
  }, []);

  return { text, error, checking, change, submit, clearError, forgetPending };
}
