// The command bridge as the store sees it in the save benchmark: the real one, with the moment each file write is
// answered made known, since the shell's bridge object is frozen and cannot be wrapped from the page.
import { invoke as realInvoke, isDesktopShell, isMissingFileError } from '../../ui/src/desktop/shell';

export { isDesktopShell, isMissingFileError };

let onWritten: ((at: number) => void) | null = null;

// Resolves with the time at which the next file write through the bridge is answered.
export function nextWriteAnswer(): Promise<number> {
  return new Promise((resolve) => {
    onWritten = resolve;
  });
}

export const invoke = (async (cmd: string, ...args: unknown[]) => {
  const result = await (realInvoke as (c: string, ...a: unknown[]) => Promise<unknown>)(cmd, ...args);
  if (cmd === 'plugin:fs|write_text_file' && onWritten) {
    const done = onWritten;
    onWritten = null;
    done(performance.now());
  }
  return result;
}) as typeof realInvoke;
