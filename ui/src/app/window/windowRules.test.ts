import { windowShortcut } from './shortcuts';

describe('window shortcuts', () => {
  const press = (key: string, mods: { meta?: boolean; ctrl?: boolean } = {}) =>
    windowShortcut({ key, metaKey: mods.meta ?? false, ctrlKey: mods.ctrl ?? false });

  it.each([
    ['Escape', {}, 'exit-focus'],
    ['Escape', { ctrl: true }, 'exit-focus'],
    ['n', { meta: true }, 'new-note'],
    ['N', { meta: true }, 'new-note'],
    ['n', { ctrl: true }, 'new-note'],
    ['t', { ctrl: true }, 'toggle-timer'],
    ['K', { meta: true }, 'search'],
    ['.', { meta: true }, 'toggle-focus'],
    ['n', {}, null],
    ['x', { ctrl: true }, null],
    ['Enter', { meta: true }, null],
  ] as const)('%s with %j gives %s', (key, mods, expected) => {
    expect(press(key, mods)).toBe(expected);
  });
});
