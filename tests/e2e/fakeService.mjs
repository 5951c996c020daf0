// A stand-in for a desktop service on the test's session bus (the fingerprint reader, the notification service):
// a child process that prints "ready" once it owns its bus name, and whatever else it reports, one line each.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import path from 'node:path';

// Starts the program and resolves once it is ready: { output() → all it printed so far, stop() }.
export async function startFakeService(program, args = []) {
  const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = once(child, 'exit');
  let output = '';
  await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes('ready')) resolve();
    });
    exited.then(([code, signal]) => reject(new Error(`${path.basename(program)} ended (${code ?? signal}) before it was ready`)));
  });
  return {
    output: () => output,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}
