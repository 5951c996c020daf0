// The React password field of main.js after one read of a small local-storage key, as the lock screen reads the
// password's verifier before it draws: the least a start that touches local storage can cost.
import { createElement, StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

const before = performance.now();
const verifier = localStorage.getItem('velora:lock');
// What the read itself took, for the benchmark to print beside the whole start.
window.__firstReadMs = performance.now() - before;

function Field() {
  return createElement('input', { type: 'password', autoFocus: true, 'aria-label': 'Parola', 'data-set': verifier !== null });
}

createRoot(document.getElementById('root')).render(createElement(StrictMode, null, createElement(Field)));
