import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// Real key derivations and parallel test files make a loaded two-core machine slow: a wait on a condition gets
// ten seconds before it fails (a passing wait still ends as soon as the condition holds).
configure({ asyncUtilTimeout: 10_000 });

afterEach(() => {
  cleanup();
  localStorage.clear();
});
