import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import { windowEnglish } from '../frame/i18n/enWindow';
import { addWindowEnglish } from '../frame/i18n/translate';

// Screens are tested without the window's file, which adds its English words in the app.
addWindowEnglish(windowEnglish);

// Real key derivations and parallel test files make a loaded two-core machine slow: a wait on a condition gets
// ten seconds before it fails (a passing wait still ends as soon as the condition holds).
configure({ asyncUtilTimeout: 10_000 });

afterEach(() => {
  cleanup();
  localStorage.clear();
});
