// Whole-program figures of the real binary under Xvfb: bridge round trip, event burst, exec to
// the page's first script, total memory. Run: bench/src/run.sh <build-dir>.
// The page side of the measurement is the probe script of vyr-bench-app (bench_app.cpp).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { waitFor } from '../../e2e/lib/index.mjs';
import { makeSandbox } from '../../e2e/lib/sandbox.mjs';

const build = path.resolve(process.argv[2] ?? 'build');
const binary = path.join(build, 'vyr-bench-app');
const runs = Number(process.env.VYR_BENCH_RUNS ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const readJson = (file) => {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch {
    return null;
  }
};

// Resident memory of the process and everything it started (web, network processes), in KiB.
function treeRss(rootPid) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  const tree = new Set([rootPid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (tree.has(parent) && !tree.has(pid)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  const processes = [];
  for (const pid of tree) {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      processes.push({
        name: /Name:\s+(\S+)/.exec(status)?.[1] ?? '?',
        rss: Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0),
      });
    } catch {
      // gone meanwhile
    }
  }
  return processes;
}

async function oneRun() {
  const sandbox = makeSandbox();
  const out = path.join(sandbox.dirs.root, 'figures.json');
  const execAt = (performance.timeOrigin + performance.now()) * 1000;
  const child = spawn(binary, [], { env: { ...sandbox.env, VYR_BENCH_OUT: out }, stdio: 'ignore' });
  try {
    const figures = await waitFor(
      () => {
        const read = readJson(out);
        return read && read.burst_us !== undefined ? read : null;
      },
      { timeout: 60_000, what: 'the figures of the probe script' }
    );
    return { ...figures, exec_to_first_script_ms: (figures.first_script_epoch_us - execAt) / 1000, memory: treeRss(child.pid) };
  } finally {
    child.kill('SIGTERM');
    await new Promise((resolve) => child.once('exit', resolve));
    sandbox.remove();
  }
}

const results = [];
for (let i = 0; i < runs; i += 1) results.push(await oneRun());
const ms = (us) => Math.round(us) / 1000;
const last = results[results.length - 1];
console.log(
  JSON.stringify(
    {
      runs,
      round_trip_median_ms: ms(median(results.map((r) => r.round_trip_median_us))),
      round_trip_p99_ms: ms(median(results.map((r) => r.round_trip_p99_us))),
      round_trip_medians_per_run_ms: results.map((r) => ms(r.round_trip_median_us)),
      burst_of_1000_events_ms: ms(median(results.map((r) => r.burst_us))),
      exec_to_first_page_script_ms: Math.round(median(results.map((r) => r.exec_to_first_script_ms))),
      total_rss_mib: Math.round(median(results.map((r) => r.memory.reduce((sum, p) => sum + p.rss, 0))) / 1024),
      rss_by_process_mib_last_run: last.memory.map((p) => `${p.name} ${Math.round(p.rss / 1024)}`),
    },
    null,
    2
  )
);
