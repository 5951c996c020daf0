// The benchmarks' key sender (bench/key_sender.c): types into the focused window and answers each key with the
// wall-clock time of its sending, in order.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

export function startKeySender(executable) {
  const child = spawn(executable, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const waiting = [];
  createInterface({ input: child.stdout }).on('line', (line) => waiting.shift()?.(Number(line)));
  return {
    send(key) {
      const sent = new Promise((resolve) => waiting.push(resolve));
      child.stdin.write(`${key}\n`);
      return sent;
    },
    stop: () => child.stdin.end(),
  };
}
