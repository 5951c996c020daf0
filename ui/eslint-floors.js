// Holds the front end's floors: a folder imports only from itself and from the floors below it, and only the
// ground floor reaches the browser's storage, network and the shell's bridge.
import path from 'node:path';

const srcRoot = path.resolve(import.meta.dirname, 'src');

// Higher numbers sit higher. Folders on one level never import each other (features stay apart). The base floor
// holds small plain helpers that reach nothing, so that every floor above shares one copy of them.
const floors = {
  base: 0,
  desktop: 1,
  crypto: 2,
  markdown: 2,
  frame: 3,
  store: 3,
  notes: 4,
  assistant: 4,
  domains: 4,
  finance: 4,
  work: 4,
  links: 4,
  vault: 4,
  app: 5,
  test: 6,
  'main.tsx': 6,
};

function folderOf(file) {
  const rel = path.relative(srcRoot, file);
  if (rel.startsWith('..') || path.isAbsolute(rel)) return null;
  return rel.split(path.sep)[0];
}

const importRule = {
  meta: { type: 'problem', schema: [], messages: { up: "'{{from}}' may not import from '{{to}}' (a floor above or beside it)", unknown: "'{{folder}}' has no floor: add it to eslint-floors.js" } },
  create(context) {
    const file = context.filename;
    const from = folderOf(file);
    if (from === null) return {};
    if (!(from in floors)) {
      return { Program(node) { context.report({ node, messageId: 'unknown', data: { folder: from } }); } };
    }
    function check(node, spec) {
      if (typeof spec !== 'string' || !spec.startsWith('.')) return;
      const to = folderOf(path.resolve(path.dirname(file), spec));
      if (to === null || to === from) return;
      if (!(to in floors) || floors[to] >= floors[from]) {
        context.report({ node, messageId: 'up', data: { from, to } });
      }
    }
    return {
      ImportDeclaration(node) { check(node, node.source.value); },
      ExportNamedDeclaration(node) { if (node.source) check(node, node.source.value); },
      ExportAllDeclaration(node) { check(node, node.source.value); },
      ImportExpression(node) { if (node.source.type === 'Literal') check(node, node.source.value); },
    };
  },
};

export const floorsPlugin = { rules: { imports: importRule } };

// Browser globals that only the ground floor touches.
export const groundOnly = [
  { name: 'localStorage', message: 'Reach local storage through ui/src/desktop/localStore.ts.' },
  { name: 'fetch', message: 'Reach the network through ui/src/desktop/http.ts.' },
  { name: 'Notification', message: 'Reach system notifications through ui/src/desktop/systemNotice.ts.' },
];
export const groundOnlyMembers = [
  { object: 'window', property: 'localStorage', message: 'Reach local storage through ui/src/desktop/localStore.ts.' },
  { object: 'globalThis', property: 'localStorage', message: 'Reach local storage through ui/src/desktop/localStore.ts.' },
  { object: 'window', property: 'fetch', message: 'Reach the network through ui/src/desktop/http.ts.' },
  { object: 'globalThis', property: 'fetch', message: 'Reach the network through ui/src/desktop/http.ts.' },
  { object: 'window', property: 'Notification', message: 'Reach system notifications through ui/src/desktop/systemNotice.ts.' },
  { object: 'globalThis', property: 'Notification', message: 'Reach system notifications through ui/src/desktop/systemNotice.ts.' },
  { object: 'window', property: '__VELORA__', message: 'Reach the shell through ui/src/desktop/shell.ts.' },
];
