import { afterEach, describe, expect, it, vi } from 'vitest';
import { invoke, isDesktopShell, isMissingFileError } from './shell';

describe('shell bridge', () => {
  afterEach(() => {
    delete (globalThis as { __VELORA__?: unknown }).__VELORA__;
  });

  it('is absent outside the shell and refuses calls', async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(invoke('plugin:app|version')).rejects.toBe('not available');
  });

  it('passes the command and its arguments through and returns the answer', async () => {
    const calls: unknown[] = [];
    (globalThis as { __VELORA__?: unknown }).__VELORA__ = {
      invoke: vi.fn(async (cmd: string, args: unknown) => {
        calls.push([cmd, args]);
        return 'ok';
      }),
    };
    expect(isDesktopShell()).toBe(true);
    await expect(invoke('plugin:fs|read_text_file', { path: 'data-backup.json' })).resolves.toBe('ok');
    await invoke('plugin:app|version');
    expect(calls).toEqual([
      ['plugin:fs|read_text_file', { path: 'data-backup.json' }],
      ['plugin:app|version', {}],
    ]);
  });
});

describe('a missing file', () => {
  it.each([
    ['the read of an absent file', 'cannot read /data/data-backup.json: No such file or directory', true],
    ['the bare system text', 'No such file or directory', true],
    ['a file that may not be read', 'cannot read /data/data-backup.json: Permission denied', false],
    ['a path that only names the text', 'cannot read /No such file or directory/x: Is a directory', false],
    ['the answer outside the shell', 'not available', false],
    ['an Error with that text', new Error('No such file or directory'), false],
    ['no reason at all', undefined, false],
  ])('is told from %s', (_name, error, missing) => {
    expect(isMissingFileError(error)).toBe(missing);
  });
});
