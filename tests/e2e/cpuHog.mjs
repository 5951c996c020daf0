// A machine loaded past its cores: one busy process a core (`yes` into nothing), for tests of what goes wrong only
// when the app's processes wait for the processor.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import os from 'node:os';

// Starts the hog; `stop()` ends it and waits. Stop it in a `finally`; a test process that ends takes it along.
export function startCpuHog() {
  const hogs = Array.from({ length: os.availableParallelism() }, () =>
    spawn('sh', ['-c', 'exec yes > /dev/null'], { stdio: 'ignore' }),
  );
  const killAll = () => hogs.forEach((hog) => hog.exitCode === null && hog.signalCode === null && hog.kill('SIGKILL'));
  process.once('exit', killAll);
  return {
    async stop() {
      const running = hogs.filter((hog) => hog.exitCode === null && hog.signalCode === null);
      killAll();
      await Promise.all(running.map((hog) => once(hog, 'exit')));
      process.removeListener('exit', killAll);
    },
  };
}
