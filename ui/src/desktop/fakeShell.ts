import { vi } from 'vitest';

// Installs a fake command bridge: each command answers from the table (a function gets the arguments; a thrown
// value becomes the rejection). Commands missing from the table reject like the shell's unknown-command text.
export type FakeAnswers = Record<string, unknown>;

export function installFakeShell(answers: FakeAnswers) {
  const invoke = vi.fn(async (cmd: string, args: unknown) => {
    if (!(cmd in answers)) throw `unknown command ${cmd}`;
    const answer = answers[cmd];
    return typeof answer === 'function' ? (answer as (a: unknown) => unknown)(args) : answer;
  });
  (globalThis as { __VELORA__?: unknown }).__VELORA__ = { invoke };
  return invoke;
}

export function removeFakeShell() {
  delete (globalThis as { __VELORA__?: unknown }).__VELORA__;
}

// The screen's own commands: the language report that every page in the shell sends is left out.
export function commandsOf(invoke: ReturnType<typeof installFakeShell>): string[] {
  return invoke.mock.calls.map((call) => call[0] as string).filter((cmd) => cmd !== 'set_shell_language');
}
