import { useState, type ReactNode } from 'react';
import { hasLockPassword } from './lockPassword';
import { SetMasterPassword } from './SetMasterPassword';

// Asks once, when created: with no app password stored the first-run screen stands in for the app lock.
export function FirstRunGate({ children }: { children: ReactNode }) {
  const [passing, setPassing] = useState(hasLockPassword);
  if (!passing) return <SetMasterPassword onDone={() => setPassing(true)} />;
  return <>{children}</>;
}
