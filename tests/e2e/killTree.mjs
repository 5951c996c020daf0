// A crash of the app with everything it runs (its web and network processes): each process under it is stopped
// first, so none of them notices another's end and writes anything, then all are killed.
import fs from 'node:fs';

// The process and every process under it, read from /proc.
export function processTree(pid) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue;  // ended meanwhile
    }
    // The command name may hold spaces and parentheses: the fields after it start past the last ')'.
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  const tree = [pid];
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i]) ?? []));
  return tree;
}

const signal = (pid, name) => {
  try {
    process.kill(pid, name);
  } catch {
    // already gone
  }
};

// kill -9 of the app and everything under it at one moment.
export function killTree(pid) {
  const tree = processTree(pid);
  for (const p of tree) signal(p, 'SIGSTOP');
  // A process started between the listing and the stop is caught by a second look.
  const late = processTree(pid).filter((p) => !tree.includes(p));
  for (const p of late) signal(p, 'SIGSTOP');
  for (const p of [...tree, ...late]) signal(p, 'SIGKILL');
}
