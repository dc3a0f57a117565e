// Whole-program figures of the real binary under Xvfb: bridge round trip, event burst, exec to
// the page's first call, total memory. Run: bench/src/run.sh <build-dir>.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { launchApp, waitFor } from '../../e2e/lib/index.mjs';
import { makeSandbox } from '../../e2e/lib/sandbox.mjs';

const build = path.resolve(process.argv[2] ?? 'build');
const binary = path.join(build, 'vyr-bench-app');
const starts = Number(process.env.VYR_BENCH_STARTS ?? 5);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const readJson = (file) => {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch {
    return null;
  }
};

async function bridgeFigures() {
  const out = path.join(fs.mkdtempSync('/tmp/vyr-bench-'), 'figures.json');
  const app = await launchApp({ binary, env: { VYR_BENCH_OUT: out } });
  try {
    await app.driver.manage().setTimeouts({ script: 120_000 });
    await app.driver.executeAsyncScript(function (done) {
      const vyr = window.__VYR__;
      let ticks = 0;
      const handler = vyr.transformCallback(() => {
        ticks += 1;
        if (ticks === 1000) vyr.invoke('get_startup_args', {}).then(() => done(ticks));
      });
      vyr
        .invoke('plugin:event|listen', { event: 'bench:tick', target: { kind: 'WebviewWindow', label: vyr.label }, handler })
        .then(async () => {
          await vyr.invoke('get_startup_args', {});
          for (let i = 0; i <= 1000; i += 1) await vyr.invoke('get_pending_file', {});
        });
    });
    return await waitFor(() => {
      const figures = readJson(out);
      return figures && figures.burst_us !== undefined ? figures : null;
    }, { what: 'the bridge figures' });
  } finally {
    await app.quit();
  }
}

// Resident memory of the process and everything it started (web, network processes).
function treeRssKiB(rootPid) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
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
  const perProcess = [];
  for (const pid of tree) {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      const rss = Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
      const name = /Name:\s+(\S+)/.exec(status)?.[1] ?? '?';
      perProcess.push({ pid, name, rss });
    } catch {
      // gone meanwhile
    }
  }
  return { total: perProcess.reduce((sum, p) => sum + p.rss, 0), perProcess };
}

async function startFigures() {
  const startups = [];
  let memory = null;
  for (let run = 0; run < starts; run += 1) {
    const sandbox = makeSandbox();
    const out = path.join(sandbox.dirs.root, 'figures.json');
    const execAt = (performance.timeOrigin + performance.now()) * 1000;
    const child = spawn(binary, [], { env: { ...sandbox.env, VYR_BENCH_OUT: out }, stdio: 'ignore' });
    const figures = await waitFor(() => readJson(out), { timeout: 30_000, what: 'the first script' });
    startups.push((figures.first_script_epoch_us - execAt) / 1000);
    if (run === starts - 1) {
      await sleep(3000);  // let the page settle before measuring memory
      memory = treeRssKiB(child.pid);
    }
    child.kill('SIGTERM');
    await new Promise((resolve) => child.once('exit', resolve));
    sandbox.remove();
  }
  return { startups, memory };
}

const bridge = await bridgeFigures();
const { startups, memory } = await startFigures();
const report = {
  round_trip_median_ms: bridge.round_trip_median_us / 1000,
  round_trip_p99_ms: bridge.round_trip_p99_us / 1000,
  round_trips: bridge.round_trips,
  burst_of_1000_events_ms: bridge.burst_us / 1000,
  exec_to_first_page_script_ms_median: median(startups),
  exec_to_first_page_script_ms_all: startups.map((ms) => Math.round(ms)),
  total_rss_mib: Math.round(memory.total / 1024),
  rss_by_process_mib: memory.perProcess.map((p) => `${p.name} ${Math.round(p.rss / 1024)}`),
};
console.log(JSON.stringify(report, null, 2));
