// Start-up of velora-crm against a minimal WebKitGTK program showing the same dist/ from file://: the time from
// process start to the front end's first script, and the peak memory of all the processes of each (the program
// and WebKit's web and network processes). Both are driven the same way, through WebDriver, each run with a
// fresh profile. Usage (under a display and a session bus): node bench/startup.mjs VELORA_EXE MINIMAL_EXE INDEX_HTML [runs]
import fs from 'node:fs';

import { makeProfile, startApp } from '../tests/e2e/harness.mjs';

const [veloraExe, minimalExe, indexHtml, runsArg] = process.argv.slice(2);
const runs = Number(runsArg ?? 5);

function descendants(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; i++) {
    const taskDir = `/proc/${all[i]}/task`;
    let tasks = [];
    try {
      tasks = fs.readdirSync(taskDir);
    } catch {
      continue;
    }
    for (const task of tasks) {
      try {
        const children = fs.readFileSync(`${taskDir}/${task}/children`, 'utf8').trim();
        if (children) all.push(...children.split(/\s+/).map(Number));
      } catch {
        // the task ended meanwhile
      }
    }
  }
  return all;
}

// VmHWM: the peak resident set of each process, in KiB.
function peakMemoryKiB(pid) {
  let total = 0;
  for (const p of descendants(pid)) {
    try {
      const match = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${p}/status`, 'utf8'));
      if (match) total += Number(match[1]);
    } catch {
      // gone
    }
  }
  return total;
}

async function measure(executable, args) {
  const profile = await makeProfile();
  const app = await startApp({ profile, executable, args });
  try {
    // The main module has run once DOMContentLoaded starts: module scripts run before it.
    const firstScriptAt = await app.waitFor(
      `(() => { const n = performance.getEntriesByType('navigation')[0];
         return n && n.domContentLoadedEventStart > 0 && document.querySelector('#root').childElementCount > 0
           ? performance.timeOrigin + n.domContentLoadedEventStart : 0; })()`,
      { intervalMs: 50 },
    );
    await new Promise((resolve) => setTimeout(resolve, 1000));
    return { startMs: firstScriptAt - app.startedAt, memoryKiB: peakMemoryKiB(app.pid) };
  } finally {
    await app.stop();
    await profile.remove();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const results = { velora: [], minimal: [] };
// One warm-up pair fills the system's file cache for both.
await measure(veloraExe, []);
await measure(minimalExe, [indexHtml]);
for (let i = 0; i < runs; i++) {
  results.velora.push(await measure(veloraExe, []));
  results.minimal.push(await measure(minimalExe, [indexHtml]));
}

const start = { velora: median(results.velora.map((r) => r.startMs)), minimal: median(results.minimal.map((r) => r.startMs)) };
const memory = {
  velora: median(results.velora.map((r) => r.memoryKiB)),
  minimal: median(results.minimal.map((r) => r.memoryKiB)),
};
const mib = (kib) => (kib / 1024).toFixed(1);
console.log(`runs: ${runs} each (medians), goal: ratio <= 1.2`);
console.log(
  `start to first script: velora-crm ${start.velora.toFixed(0)} ms, minimal ${start.minimal.toFixed(0)} ms, ` +
    `ratio ${(start.velora / start.minimal).toFixed(2)}`,
);
console.log(
  `peak memory, all processes: velora-crm ${mib(memory.velora)} MiB, minimal ${mib(memory.minimal)} MiB, ` +
    `ratio ${(memory.velora / memory.minimal).toFixed(2)}`,
);
