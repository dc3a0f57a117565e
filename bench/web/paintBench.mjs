#!/usr/bin/env node
// Large diagrams, trigger -> painted, in the engine the program uses (WebKitGTK, through its
// MiniBrowser) and in Debian's Chromium, each figure a ratio against its peer of the same round:
//   * the 2,000-element import in the program itself against the same built page in Chromium;
//   * our page and our modules against plain bpmn-js in the same engine, 2,000 elements;
//   * growth: time and web-process memory at 1k, 4k, 16k and 64k elements, our page against
//     plain bpmn-js.
// Every measurement gets a fresh browser (or program); the variants alternate within a round.
// Usage: node bench/web/paintBench.mjs [build-dir]   (under a display: scripts/bench.sh)
// VYR_BENCH_ROUNDS (default 5) sets the rounds at 2,000 elements; VYR_BENCH_SIZES the growth
// sizes (default 1000,4000,16000,64000).
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchApp } from '../../e2e/lib/index.mjs';
import { startSession } from '../../e2e/lib/webdriver.mjs';
import { generateDiagram } from './generateDiagram.mjs';
import { measureInPage, pageFor } from './measure.mjs';
import { requireWeb, serveSites } from './sites.mjs';

const build = process.argv[2] ? resolve(process.argv[2]) : null;
// Every browser session adds its own exit handlers.
process.setMaxListeners(0);
const rounds = Number(process.env.VYR_BENCH_ROUNDS ?? 5);
const sizes = (process.env.VYR_BENCH_SIZES ?? '1000,4000,16000,64000').split(',').map(Number);
const MINIBROWSER = process.env.VYR_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const SCRIPT_TIMEOUT_MS = 15 * 60_000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Proportional memory of every web process this benchmark started, in MiB, and their ids.
function webProcesses() {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  let kib = 0;
  const pids = [];
  for (const stack = [process.pid]; stack.length; ) {
    const pid = stack.pop();
    stack.push(...(children.get(pid) ?? []));
    try {
      if (!/^WebKitWebProces/m.test(readFileSync(`/proc/${pid}/comm`, 'utf8'))) continue;
      pids.push(pid);
      kib += Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
    } catch {
      // gone meanwhile
    }
  }
  return { mib: kib / 1024, pids };
}

// A web process of several GiB takes a while to go after its browser; the next measurement must
// not share the machine with it. One that is still there after a minute is ended.
async function untilGone(pids) {
  const alive = () =>
    pids.filter((pid) => {
      try {
        return !/\) Z /.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
      } catch {
        return false;
      }
    });
  for (let waited = 0; alive().length && waited < 60_000; waited += 100) await new Promise((done) => setTimeout(done, 100));
  for (const pid of alive()) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // gone meanwhile
    }
  }
}

const asyncScript = `const done = arguments[arguments.length - 1];
(${measureInPage})(arguments[0], arguments[1]).then(done, (e) => done('error: ' + e));`;

async function checked(ms) {
  if (typeof ms !== 'number') throw new Error(`page measurement failed: ${ms}`);
  return ms;
}

async function inWebKit(origin, variant, count) {
  const { driver, stop } = await startSession({ binary: MINIBROWSER, args: ['--automation'], env: process.env });
  let pids = [];
  try {
    await driver.manage().window().setRect({ width: 1280, height: 800 });
    await driver.manage().setTimeouts({ script: SCRIPT_TIMEOUT_MS });
    await driver.get(pageFor(origin, variant));
    const ms = await checked(await driver.executeAsyncScript(asyncScript, variant, count));
    await new Promise((done) => setTimeout(done, 500));
    const web = webProcesses();
    pids = web.pids;
    return { ms, mib: web.mib };
  } finally {
    await stop();
    await untilGone(pids);
  }
}

let chromium;
async function inChromium(origin, variant, count) {
  if (!chromium) {
    chromium = await requireWeb('playwright-core').chromium.launch({
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      args: process.getuid?.() === 0 ? ['--no-sandbox'] : []
    });
  }
  const context = await chromium.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.goto(pageFor(origin, variant));
    return { ms: await checked(await page.evaluate(`(${measureInPage})(${JSON.stringify(variant)}, ${count})`)) };
  } finally {
    await context.close();
  }
}

// The program itself: the document goes into its sandbox's Documents folder and reaches the
// page as "file:open"; painted is the frame after the status bar shows the adopted path.
async function inProgram(count) {
  const xml = generateDiagram(count);
  const app = await launchApp({ binary: join(build, 'vyr-studio') });
  try {
    const file = app.homePath('Documents', `diagram-${count}.vyr`);
    writeFileSync(file, xml);
    await app.driver.executeScript("localStorage.setItem('vyr-guide-seen', '1'); location.reload();");
    await app.waitForBridge();
    await app.driver.manage().setTimeouts({ script: SCRIPT_TIMEOUT_MS });
    await new Promise((done) => setTimeout(done, 1000));
    const ms = await app.driver.executeAsyncScript(
      `const [path, done] = arguments;
       const status = document.querySelector('.status-path');
       const afterPaint = () => new Promise((go) => requestAnimationFrame(() => requestAnimationFrame(go)));
       const start = performance.now();
       const watch = new MutationObserver(() => {
         if (status.textContent !== path) return;
         watch.disconnect();
         afterPaint().then(() => done(performance.now() - start));
       });
       watch.observe(status, { subtree: true, childList: true, characterData: true });
       window.__VYR__.invoke('plugin:event|emit_to', {
         target: { kind: 'WebviewWindow', label: 'main' }, event: 'file:open', payload: path
       }).catch((e) => done('error: ' + e));`,
      file
    );
    return { ms: await checked(ms) };
  } finally {
    await app.quit();
  }
}

/** Runs `runs` rounds of the named measurements, alternating their order; medians and ratios. */
async function compare(runs, measurements) {
  const names = Object.keys(measurements);
  const got = Object.fromEntries(names.map((n) => [n, []]));
  for (let i = 0; i < runs; i++) {
    const order = i % 2 ? [...names].reverse() : names;
    for (const name of order) got[name].push(await measurements[name]());
  }
  const stat = (name, key) => median(got[name].map((r) => r[key]));
  const ratio = (a, b, key) => median(got[a].map((r, i) => r[key] / got[b][i][key]));
  return { got, stat, ratio };
}

const fmt = (x, digits = 0) => x.toFixed(digits);
console.log(`WEBKIT_DISABLE_DMABUF_RENDERER=${process.env.WEBKIT_DISABLE_DMABUF_RENDERER ?? '(unset)'}`);
const sites = await serveSites();
try {
  const { origin } = sites;

  if (build) {
    const r = await compare(rounds, {
      program: () => inProgram(2000),
      chromium: () => inChromium(origin, 'page', 2000)
    });
    console.log(`2,000-element import, trigger -> painted, median of ${rounds} rounds`);
    console.log(`  the program (WebKitGTK):     ${fmt(r.stat('program', 'ms'))} ms`);
    console.log(`  the same page in Chromium:   ${fmt(r.stat('chromium', 'ms'))} ms`);
    console.log(`  program / Chromium:          ${fmt(r.ratio('program', 'chromium', 'ms'), 2)} x per round (target <= 1.5)`);
  }

  const same = await compare(rounds, {
    plain: () => inWebKit(origin, 'plain', 2000),
    vyr: () => inWebKit(origin, 'vyr', 2000),
    page: () => inWebKit(origin, 'page', 2000)
  });
  console.log(`2,000 elements in one engine (WebKitGTK), trigger -> painted, median of ${rounds} rounds`);
  console.log(`  plain bpmn-js:               ${fmt(same.stat('plain', 'ms'))} ms, ${fmt(same.stat('plain', 'mib'))} MiB`);
  console.log(`  with our modules:            ${fmt(same.stat('vyr', 'ms'))} ms, ${fmt(same.stat('vyr', 'mib'))} MiB`);
  console.log(`  our page:                    ${fmt(same.stat('page', 'ms'))} ms, ${fmt(same.stat('page', 'mib'))} MiB`);
  console.log(`  our modules / plain bpmn-js: ${fmt(same.ratio('vyr', 'plain', 'ms'), 2)} x per round (target <= 1.10)`);
  console.log(`  our page / plain bpmn-js:    ${fmt(same.ratio('page', 'plain', 'ms'), 2)} x per round (target <= 1.10)`);

  console.log('growth in WebKitGTK: our page against plain bpmn-js, trigger -> painted and web-process PSS');
  console.log('  elements | plain ms | ours ms | time ratio | plain MiB | ours MiB | memory ratio');
  for (const count of sizes) {
    const runs = count >= 16000 ? Math.min(rounds, 3) : rounds;
    const g = await compare(runs, {
      plain: () => inWebKit(origin, 'plain', count),
      page: () => inWebKit(origin, 'page', count)
    });
    console.log(
      `  ${String(count).padStart(8)} | ${fmt(g.stat('plain', 'ms')).padStart(8)} | ${fmt(g.stat('page', 'ms')).padStart(7)} | ` +
        `${fmt(g.ratio('page', 'plain', 'ms'), 2).padStart(10)} | ${fmt(g.stat('plain', 'mib')).padStart(9)} | ` +
        `${fmt(g.stat('page', 'mib')).padStart(8)} | ${fmt(g.ratio('page', 'plain', 'mib'), 2).padStart(12)}`
    );
  }
} finally {
  await chromium?.close();
  sites.close();
}
