// Memory that the main process keeps after windows were opened and closed: vyr-bench-app with
// VYR_BENCH_WINDOWS=n opens n windows one after the other from `main` (each closes itself once
// its diagram is painted) and reports its own private memory (USS), RSS and PSS before and
// after, and RSS after malloc_trim. Run under Xvfb: node bench/src/windows_bench.mjs <build-dir> (VYR_BENCH_WINDOWS,
// default 30; VYR_BENCH_ROUNDS, default 3).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { waitFor } from '../../e2e/lib/index.mjs';
import { makeSandbox } from '../../e2e/lib/sandbox.mjs';

const build = path.resolve(process.argv[2] ?? 'build');
const windows = Number(process.env.VYR_BENCH_WINDOWS ?? 30);
const rounds = Number(process.env.VYR_BENCH_ROUNDS ?? 3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function oneRun() {
  const sandbox = makeSandbox();
  const out = path.join(sandbox.dirs.root, 'figures.json');
  const env = { ...sandbox.env, VYR_BENCH_OUT: out, VYR_BENCH_WINDOWS: String(windows) };
  const child = spawn(path.join(build, 'vyr-bench-app'), [], { env, stdio: 'ignore' });
  try {
    return await waitFor(
      () => {
        try {
          const figures = JSON.parse(fs.readFileSync(out, 'utf8'));
          return figures.done ? figures : null;
        } catch {
          return null;
        }
      },
      { timeout: 600_000, what: 'the window cycles' }
    );
  } finally {
    child.kill('SIGKILL');
    await new Promise((resolve) => child.once('exit', resolve));
    sandbox.remove();
  }
}

const growth = { rss: [], pss: [], uss: [], trimmed: [] };
for (let i = 0; i < rounds; i += 1) {
  const f = await oneRun();
  growth.rss.push((f.after.rss_kib - f.before.rss_kib) / 1024);
  growth.pss.push((f.after.pss_kib - f.before.pss_kib) / 1024);
  growth.uss.push((f.after.uss_kib - f.before.uss_kib) / 1024);
  growth.trimmed.push((f.after_malloc_trim.rss_kib - f.before.rss_kib) / 1024);
}
const mib = (values) => `${median(values).toFixed(1)} MiB (runs: ${values.map((v) => v.toFixed(1)).join(', ')})`;
console.log(`main process after ${windows} windows opened and closed, growth over the window main alone:`);
console.log(`  private (USS) ${mib(growth.uss)}`);
console.log(`  RSS ${mib(growth.rss)}; RSS after malloc_trim ${mib(growth.trimmed)}`);
console.log(`  PSS ${mib(growth.pss)} (moves with what else on the machine maps the same libraries)`);
