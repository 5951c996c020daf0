import { afterEach, describe, expect, it, vi } from 'vitest';
import { commandsOf, installFakeShell, removeFakeShell } from './fakeShell';
import { installQuitKey, onQuitQuestion, onQuitRequest } from './quitRequests';

const cleanups: (() => void)[] = [];
afterEach(() => {
  for (const undo of cleanups.splice(0)) undo();
  removeFakeShell();
  vi.restoreAllMocks();
});

const press = (init: KeyboardEventInit) => window.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('quitting through the page', () => {
  it.each<[string, KeyboardEventInit]>([
    ['Ctrl+Q', { key: 'q', ctrlKey: true }],
    // As the web engine hands it on: no key name, the key code of F24.
    ['the shell\'s quit key', { key: 'Unidentified', keyCode: 135 }],
  ])('%s makes every pending write, then asks the shell to exit with 0, once', async (_name, key) => {
    const order: string[] = [];
    const invoke = installFakeShell({ 'plugin:process|exit': () => order.push('exit') });
    let finishBackup = () => {};
    cleanups.push(onQuitRequest(() => void order.push('local')));
    cleanups.push(onQuitRequest(() => new Promise<void>((resolve) => (finishBackup = () => {
      order.push('backup');
      resolve();
    }))));
    cleanups.push(installQuitKey());
    press(key);
    press(key);
    await settle();
    expect(order).toEqual(['local']);
    finishBackup();
    await settle();
    expect(order).toEqual(['local', 'backup', 'exit']);
    expect(invoke).toHaveBeenCalledWith('plugin:process|exit', { code: 0 });
    expect(commandsOf(invoke)).toEqual(['plugin:process|exit']);
  });

  it('a write that fails does not keep the app from quitting', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const invoke = installFakeShell({ 'plugin:process|exit': null });
    cleanups.push(onQuitRequest(() => Promise.reject(new Error('disk'))));
    cleanups.push(installQuitKey());
    press({ key: 'q', ctrlKey: true });
    await settle();
    expect(commandsOf(invoke)).toEqual(['plugin:process|exit']);
  });

  // The question comes once the writes are made; cancelling keeps the app, and the next Ctrl+Q asks again.
  it.each<[string, KeyboardEventInit, boolean, string[]]>([
    ['Ctrl+Q, cancelled', { key: 'q', ctrlKey: true }, false, ['write', 'asked', 'write', 'asked']],
    ['Ctrl+Q, agreed', { key: 'q', ctrlKey: true }, true, ['write', 'asked', 'exit']],
    ['the shell\'s quit key', { key: 'Unidentified', keyCode: 135 }, false, ['write', 'exit']],
  ])('%s: with a question registered', async (_name, key, answer, expected) => {
    const order: string[] = [];
    installFakeShell({ 'plugin:process|exit': () => order.push('exit') });
    cleanups.push(onQuitRequest(() => void order.push('write')));
    cleanups.push(
      onQuitQuestion(async () => {
        order.push('asked');
        return answer;
      }),
    );
    cleanups.push(installQuitKey());
    press(key);
    await settle();
    if (!answer) {
      press(key);
      await settle();
    }
    expect(order).toEqual(expected);
  });

  it.each<[string, KeyboardEventInit]>([
    ['Ctrl+Shift+Q', { key: 'Q', ctrlKey: true, shiftKey: true }],
    ['Q alone', { key: 'q' }],
    ['Ctrl+Alt+Q', { key: 'q', ctrlKey: true, altKey: true }],
  ])('%s is an ordinary key', async (_name, key) => {
    const invoke = installFakeShell({ 'plugin:process|exit': null });
    cleanups.push(installQuitKey());
    press(key);
    await settle();
    expect(invoke).not.toHaveBeenCalled();
  });

  it('outside the shell Ctrl+Q is the browser\'s', () => {
    const quit = vi.fn(async () => {});
    cleanups.push(installQuitKey(quit));
    expect(press({ key: 'q', ctrlKey: true })).toBe(true);
    expect(quit).not.toHaveBeenCalled();
  });
});
