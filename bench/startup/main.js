// The yardstick page of the start-up benchmark: React and its DOM renderer drawing one focused password field,
// the least a lock screen can be.
import { createElement, StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

function Field() {
  return createElement('input', { type: 'password', autoFocus: true, 'aria-label': 'Parola' });
}

createRoot(document.getElementById('root')).render(createElement(StrictMode, null, createElement(Field)));
