import { useEffect, useState, type ReactNode } from 'react';
import { loadLockVerifier, lockPasswordKnownNow } from './lockPassword';
import { SetMasterPassword } from './SetMasterPassword';
import './lock.css';

type GateState = 'finding' | 'asking' | 'passing';

// Asks once, when created: with no app password stored the first-run screen stands in for the app lock. Inside the
// shell a verifier missing from local storage is looked for in its file first; meanwhile only the lock screen's
// empty background shows, so the first-run screen never flashes up for a password that exists.
export function FirstRunGate({ children }: { children: ReactNode }) {
  const [state, setState] = useState<GateState>(() => {
    const known = lockPasswordKnownNow();
    return known === null ? 'finding' : known ? 'passing' : 'asking';
  });

  useEffect(() => {
    let live = true;
    void loadLockVerifier().then((found) => {
      if (live) setState((now) => (now === 'finding' ? (found ? 'passing' : 'asking') : now));
    });
    return () => {
      live = false;
    };
  }, []);

  if (state === 'finding') return <div className="lock-screen" data-drag-region="" aria-busy="true" />;
  if (state === 'asking') return <SetMasterPassword onDone={() => setState('passing')} />;
  return <>{children}</>;
}
