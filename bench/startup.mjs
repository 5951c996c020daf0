// Start-up of velora-crm on a first run (a fresh profile each run) against minimal WebKitGTK programs:
// - the time from process start to the front end's first script, beside a minimal program showing the same dist/
//   from file://, and the peak memory of all the processes of each (the program and WebKit's web and network
//   processes);
// - the time from process start to the lock screen being interactive (its password field focused and a frame
//   painted with it), beside the minimal program showing a page where React draws one focused password field.
// All are driven the same way, through WebDriver. Usage (under a display and a session bus):
//   node bench/startup.mjs VELORA_EXE MINIMAL_EXE INDEX_HTML FIELD_HTML [runs]
import fs from 'node:fs';

import { makeProfile, startApp } from '../tests/e2e/harness.mjs';

const [veloraExe, minimalExe, indexHtml, fieldHtml, runsArg] = process.argv.slice(2);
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

// The main module has run once DOMContentLoaded starts: module scripts run before it.
const firstScript = `(() => { const n = performance.getEntriesByType('navigation')[0];
  return n && n.domContentLoadedEventStart > 0 && document.querySelector('#root').childElementCount > 0
    ? performance.timeOrigin + n.domContentLoadedEventStart : 0; })()`;

// Polled from the first moment the page answers: it watches the document for the focus resting on a password
// field (checked after every change of the document) and then waits for the frame painted after it (a frame
// callback, then a message, which runs once that frame is out). A field already focused when the probe arrives is
// timed from the probe, so that run counts late.
const fieldInteractive = `(() => {
  // Kept on the document: the window of the initial empty page may live on into the real one.
  const w = document;
  if (location.protocol === 'about:') return 0;
  if (w.__lockReady) return w.__lockReady;
  if (!w.__lockProbe) {
    w.__lockProbe = true;
    const focused = () => document.activeElement instanceof HTMLInputElement && document.activeElement.type === 'password';
    const ready = (late) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { w.__lockReady = { at: performance.timeOrigin + performance.now(), page: performance.now(), late }; };
      channel.port2.postMessage(null);
    });
    if (focused()) ready(true);
    else {
      const observer = new MutationObserver(() => {
        if (!focused()) return;
        observer.disconnect();
        ready(false);
      });
      observer.observe(document.documentElement, { childList: true, subtree: true, attributes: true });
    }
  }
  return 0;
})()`;

async function measure(executable, args, { script = false, field = false } = {}) {
  const profile = await makeProfile();
  const app = await startApp({ profile, executable, args });
  try {
    const result = {};
    if (field) {
      const ready = await app.waitFor(fieldInteractive, { intervalMs: 5, timeoutMs: 60000 });
      result.fieldMs = ready.at - app.startedAt;
      result.pageMs = ready.page;
      result.late = ready.late;
    }
    if (script) {
      result.startMs = (await app.waitFor(firstScript, { intervalMs: 50, timeoutMs: 60000 })) - app.startedAt;
      await new Promise((resolve) => setTimeout(resolve, 1000));
      result.memoryKiB = peakMemoryKiB(app.pid);
    }
    return result;
  } finally {
    await app.stop();
    await profile.remove();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const programs = {
  velora: () => measure(veloraExe, [], { script: true, field: true }),
  minimal: () => measure(minimalExe, [indexHtml], { script: true }),
  field: () => measure(minimalExe, [fieldHtml], { field: true }),
};
const results = { velora: [], minimal: [], field: [] };
// One warm-up round fills the system's file cache for all of them; the rounds then take turns.
for (const start of Object.values(programs)) await start();
for (let i = 0; i < runs; i++) {
  for (const [name, start] of Object.entries(programs)) results[name].push(await start());
}

const of = (name, key) => median(results[name].map((r) => r[key]));
const ratio = (key) => (of('velora', key) / of('field', key)).toFixed(2);
const mib = (kib) => (kib / 1024).toFixed(1);
const late = [...results.velora, ...results.field].filter((r) => r.late).length;
console.log(`runs: ${runs} each (medians), goal: ratio <= 1.2`);
console.log(
  `start to first script: velora-crm ${of('velora', 'startMs').toFixed(0)} ms, minimal ${of('minimal', 'startMs').toFixed(0)} ms, ` +
    `ratio ${(of('velora', 'startMs') / of('minimal', 'startMs')).toFixed(2)}`,
);
console.log(
  `start to lock screen interactive (first run): velora-crm ${of('velora', 'fieldMs').toFixed(0)} ms, ` +
    `React password field ${of('field', 'fieldMs').toFixed(0)} ms, ratio ${ratio('fieldMs')}` +
    (late ? ` (${late} runs found the field focused already and count from then)` : ''),
);
// The page's own part, from the start of its navigation: what the front end's files and scripts cost, without
// the process and web-process start that dominate the line above on a loaded machine.
console.log(
  `  of which the page, navigation to interactive: velora-crm ${of('velora', 'pageMs').toFixed(0)} ms, ` +
    `React password field ${of('field', 'pageMs').toFixed(0)} ms, ratio ${ratio('pageMs')}`,
);
console.log(
  `peak memory, all processes: velora-crm ${mib(of('velora', 'memoryKiB'))} MiB, minimal ${mib(of('minimal', 'memoryKiB'))} MiB, ` +
    `ratio ${(of('velora', 'memoryKiB') / of('minimal', 'memoryKiB')).toFixed(2)}`,
);
