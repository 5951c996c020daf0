// What the benchmark needs from the engine it runs in: node (V8), or JavaScriptCore, the desktop shell's engine,
// through jsc_host.c, which provides the `jscHost` global.
export interface Host {
  engine: string;
  rounds: number | undefined;
  // False when the run leaves collections to the engine: old texts may then still hold their memory.
  collects: boolean;
  now(): number;
  // Minor page faults of the process so far: each one is a fresh memory page touched for the first time.
  pageFaults(): number;
  collectGarbage(): void;
  print(text: string): void;
  exit(code: number): void;
}

declare const jscHost: Omit<Host, 'rounds'> & { rounds: number } | undefined;

function nodeHost(): Host {
  const gc = (globalThis as { gc?: () => void }).gc;
  const rounds = process.env.BENCH_ROUNDS;
  return {
    engine: `node ${process.version} (V8 ${process.versions.v8})`,
    rounds: rounds ? Number(rounds) : undefined,
    collects: gc !== undefined,
    now: () => performance.now(),
    pageFaults: () => process.resourceUsage().minorPageFault,
    collectGarbage: () => gc?.(),
    print: (text) => console.log(text),
    exit: (code) => {
      process.exitCode = code;
    },
  };
}

export const host: Host =
  typeof jscHost !== 'undefined' ? { ...jscHost, rounds: jscHost.rounds > 0 ? jscHost.rounds : undefined } : nodeHost();
