// The program against its peers on the same built page, in the same run, alternating:
//   * Debian's Chromium in app mode (--app=) showing the page from a local HTTP server,
//   * a bare WebKitGTK window (bench/shell/vyr_bare_webkit) showing the same URL,
//   * the program itself (vyr-bench-app) serving its embedded copy of the page.
// Figures per run: exec -> default diagram painted, whole-tree PSS 1.5 s later, idle CPU and
// wake-ups over 5 s from 5 s after the paint; then the bridge round trip against the bare toolkit's own
// message channel. Every figure is given as the median of the per-round ratios, in the default
// environment and with WEBKIT_DISABLE_DMABUF_RENDERER=1.
// Run under Xvfb: bench/src/compare.sh <build-dir> (VYR_BENCH_ROUNDS, default 5).
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import { makeSandbox } from '../../e2e/lib/sandbox.mjs';
import { contentTypes } from '../../web/e2e/contentTypes.mjs';
import { cellText, measured, medianOf, ratioOf, timedOut } from './compareFigures.mjs';
import { paintProbe, peerPageScript } from './page_probe.mjs';
import { processTree, treeCpuTicks, treePssKib, treeSwitches, wakeupsBetween } from './proc_tree.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const build = path.resolve(process.argv[2] ?? 'build');
const rounds = Number(process.env.VYR_BENCH_ROUNDS ?? 5);
const settleMs = 1500; // painted -> PSS
const quietMs = 3500; // PSS -> idle window: the page's post-load work (GC, frames) is over by then
const idleMs = 5000;
const paintLimitMs = 60_000; // exec -> painted; a run that takes longer counts at the limit
const pageDir = path.join(build, 'web', 'build');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the page server for the peers, and the report sink for all three

let painted = null; // resolves the current run's report
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://localhost');
  if (url.pathname === '/__bench/painted') {
    response.writeHead(204, { 'Access-Control-Allow-Origin': '*' });
    response.end();
    painted?.(Number(url.searchParams.get('t')));
    return;
  }
  let file = path.join(pageDir, path.normalize(decodeURIComponent(url.pathname)));
  if (!file.startsWith(pageDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    file = path.join(pageDir, 'index.html');
  }
  let body = fs.readFileSync(file);
  if (file.endsWith('index.html')) {
    const probe = `<script>${peerPageScript};${paintProbe(`${origin}/__bench/painted`)}</script>`;
    body = Buffer.from(body.toString('utf8').replace('<head>', `<head>${probe}`));
  }
  const immutable = url.pathname.startsWith('/_app/immutable/');
  response.writeHead(200, {
    'Content-Type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
    'Cache-Control': immutable ? 'public, max-age=31536000, immutable' : 'no-cache',
  });
  response.end(body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- subjects

const subjects = {
  ours: (sandbox) => [path.join(build, 'vyr-bench-app'), [], { VYR_BENCH_PAGE_SCRIPT: paintProbe(`${origin}/__bench/painted`) }],
  chromium: (sandbox) => [
    '/usr/bin/chromium',
    [
      `--app=${origin}/`, `--user-data-dir=${path.join(sandbox.dirs.root, 'chromium')}`, '--no-first-run',
      '--no-default-browser-check', '--window-size=1280,800', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--password-store=basic',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
    {},
  ],
  bare: () => [path.join(build, 'bench', 'shell', 'vyr_bare_webkit'), [`${origin}/`], {}],
};

const environments = {
  default: (env) => {
    const out = { ...env };
    delete out.WEBKIT_DISABLE_DMABUF_RENDERER;
    return out;
  },
  'dmabuf-off': (env) => ({ ...env, WEBKIT_DISABLE_DMABUF_RENDERER: '1' }),
};

async function oneRun(subject, environment) {
  const sandbox = makeSandbox();
  const [binary, args, extra] = subjects[subject](sandbox);
  const env = { ...environments[environment](sandbox.env), ...extra };
  const report = new Promise((resolve) => (painted = resolve));
  const execAt = performance.timeOrigin + performance.now();
  const child = spawn(binary, args, { env, stdio: 'ignore' });
  try {
    const paintedAt = await Promise.race([report, sleep(paintLimitMs).then(() => null)]);
    await sleep(settleMs);
    const pss = treePssKib(processTree(child.pid));
    await sleep(quietMs);
    const before = { cpu: treeCpuTicks(processTree(child.pid)), switches: treeSwitches(processTree(child.pid)) };
    await sleep(idleMs);
    const tree = processTree(child.pid);
    const ticks = treeCpuTicks(tree) - before.cpu;
    const wakeups = wakeupsBetween(before.switches, treeSwitches(tree));
    return {
      painted_ms: paintedAt === null ? timedOut(paintLimitMs) : measured(paintedAt - execAt),
      pss_mib: measured(pss / 1024),
      idle_cpu_pct: measured((ticks / 100 / (idleMs / 1000)) * 100),
      idle_wakeups_per_s: measured(wakeups / (idleMs / 1000)),
    };
  } finally {
    painted = null;
    const tree = processTree(child.pid);
    for (const pid of tree.reverse()) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
    await sleep(300);
    sandbox.remove();
  }
}

// The bridge: 1,000 sequential calls through our shell's channel against WebKit's bare one.
function roundTrip(which) {
  const text =
    which === 'ours'
      ? execFileSync(path.join(build, 'bench', 'shell', 'vyr_bridge_roundtrip'),
          [path.join(here, '..', 'shell', 'roundtrip_page.html')], { encoding: 'utf8', env: roundTripEnv })
      : execFileSync(path.join(build, 'bench', 'shell', 'vyr_bare_webkit'),
          [`file://${path.join(here, '..', 'shell', 'bare_roundtrip_page.html')}`], { encoding: 'utf8', env: roundTripEnv });
  return Number(/median ([\d.]+)/.exec(text)?.[1]);
}
const roundTripSandbox = makeSandbox();
const roundTripEnv = roundTripSandbox.env;

const figures = ['painted_ms', 'pss_mib', 'idle_cpu_pct', 'idle_wakeups_per_s'];
const results = {}; // environment -> subject -> [run], one per round
for (let round = 0; round < rounds; round += 1) {
  for (const environment of Object.keys(environments)) {
    const order = ['ours', 'chromium', 'bare'];
    for (let i = 0; i < round % 3; i += 1) order.push(order.shift());
    const run = {};
    for (const subject of order) run[subject] = await oneRun(subject, environment);
    for (const subject of order) ((results[environment] ??= {})[subject] ??= []).push(run[subject]);
  }
}
const trips = { ours: [], bare: [] };
for (let round = 0; round < rounds; round += 1) {
  const order = round % 2 ? ['bare', 'ours'] : ['ours', 'bare'];
  const got = {};
  for (const which of order) got[which] = roundTrip(which);
  trips.ours.push(measured(got.ours));
  trips.bare.push(measured(got.bare));
}
roundTripSandbox.remove();
server.close();

const names = {
  painted_ms: 'exec → default diagram painted (ms)',
  pss_mib: 'whole-tree PSS, default diagram (MiB)',
  idle_cpu_pct: 'idle CPU (% of one core)',
  idle_wakeups_per_s: 'idle wake-ups (context switches/s)',
};
console.log(
  `rounds: ${rounds}; medians of the runs; ratios are medians of the per-round ratios; ` +
    `a run not painted within ${paintLimitMs} ms counts at that limit and is marked "timed out"`
);
for (const environment of Object.keys(environments)) {
  console.log(`\n-- environment: ${environment === 'default' ? 'default' : 'WEBKIT_DISABLE_DMABUF_RENDERER=1'}`);
  console.log('| figure | ours | Chromium | bare WebKitGTK | ours / Chromium | ours / bare |');
  console.log('|---|---|---|---|---|---|');
  for (const figure of figures) {
    const runs = (subject) => results[environment][subject].map((r) => r[figure]);
    const digits = figure === 'idle_cpu_pct' ? 2 : figure === 'pss_mib' ? 1 : 0;
    const value = (subject) => cellText(medianOf(runs(subject)), digits);
    const ratio = (peer) => cellText(ratioOf(runs('ours'), runs(peer)), 2);
    console.log(
      `| ${names[figure]} | ${value('ours')} | ${value('chromium')} | ${value('bare')} | ${ratio('chromium')} | ${ratio('bare')} |`
    );
  }
}
console.log('\n-- bridge round trip (1,000 sequential calls, DMABUF renderer as the sandbox sets it)');
console.log(
  `ours ${cellText(medianOf(trips.ours), 3)} ms, bare WebKitGTK ${cellText(medianOf(trips.bare), 3)} ms: ` +
    `${cellText(ratioOf(trips.ours, trips.bare), 2)}`
);
process.exit(0); // a peer's lingering keep-alive connection would hold the server open
