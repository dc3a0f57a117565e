// A process and everything it started, read from /proc: the members, their proportional set
// size, CPU time and context switches (every thread's, voluntary and not: the wake-ups).
import fs from 'node:fs';

const read = (file) => {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return ''; // gone meanwhile
  }
};
const statFields = (pid) => {
  const stat = read(`/proc/${pid}/stat`);
  return stat ? stat.slice(stat.lastIndexOf(')') + 2).split(' ') : null;
};

/** The root and its descendants, parents first. */
export function processTree(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const fields = statFields(entry);
    if (!fields) continue;
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  const tree = [rootPid];
  for (let i = 0; i < tree.length; i += 1) tree.push(...(children.get(tree[i]) ?? []));
  return tree;
}

export function pssKib(pid) {
  return Number(/^Pss:\s+(\d+)/m.exec(read(`/proc/${pid}/smaps_rollup`))?.[1] ?? 0);
}

export const treePssKib = (tree) => tree.reduce((sum, pid) => sum + pssKib(pid), 0);

/** utime + stime of every member, in clock ticks (1/100 s). */
export const treeCpuTicks = (tree) =>
  tree.reduce((sum, pid) => {
    const fields = statFields(pid);
    return sum + (fields ? Number(fields[11]) + Number(fields[12]) : 0);
  }, 0);

/** Context switches so far of every thread of the tree, by thread id. */
export function treeSwitches(tree) {
  const switches = new Map();
  for (const pid of tree) {
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks) {
      const status = read(`/proc/${pid}/task/${tid}/status`);
      if (!status) continue;
      switches.set(
        tid,
        Number(/^voluntary_ctxt_switches:\s+(\d+)/m.exec(status)?.[1] ?? 0) +
          Number(/^nonvoluntary_ctxt_switches:\s+(\d+)/m.exec(status)?.[1] ?? 0)
      );
    }
  }
  return switches;
}

/** Wake-ups between two `treeSwitches` readings: threads that ended meanwhile are not counted. */
export function wakeupsBetween(before, after) {
  let total = 0;
  for (const [tid, count] of after) total += count - (before.get(tid) ?? 0);
  return total;
}
