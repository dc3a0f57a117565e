#!/usr/bin/env node
// Import time of a generated 2,000-element workflow: our module set and extension against
// plain bpmn-js, in the same Chromium page. Prints medians and their ratio (target <= 1.15).
// Usage: node bench/web/importBench.mjs [rounds]
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { generateDiagram } from './generateDiagram.mjs';
import { buildBare } from './sites.mjs';
import { contentTypes } from '../../web/e2e/contentTypes.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '../../web');
const require = createRequire(join(web, 'package.json'));
const { chromium } = require('playwright-core');

const rounds = Number(process.argv[2] ?? 15);
const WARMUP = 3;
const out = mkdtempSync(join(tmpdir(), 'vyr-import-bench-'));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

try {
  await buildBare(out);

  // Module scripts do not load from file: URLs, so the page is served over loopback.
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
    try {
      const body = readFileSync(join(out, path.replace(/\.\.+/g, '')));
      res.writeHead(200, { 'content-type': contentTypes[extname(path)] ?? 'application/octet-stream' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;

  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : []
  });
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await page.waitForFunction(() => typeof window.importOnce === 'function');

  const xml = generateDiagram(2000);
  const times = { plain: [], vyr: [] };
  for (let i = 0; i < WARMUP + rounds; i++) {
    // Alternate the order so neither variant always runs on a warmer page.
    const order = i % 2 ? ['vyr', 'plain'] : ['plain', 'vyr'];
    for (const variant of order) {
      const ms = await page.evaluate(([v, x]) => window.importOnce(v, x), [variant, xml]);
      if (i >= WARMUP) times[variant].push(ms);
    }
  }
  await browser.close();
  server.close();

  const plain = median(times.plain);
  const vyr = median(times.vyr);
  // Each round runs both back to back, so the ratio per round cancels drifts of machine load.
  const paired = median(times.vyr.map((t, i) => t / times.plain[i]));
  console.log(`import of 2,000 elements, median of ${rounds} rounds`);
  console.log(`  plain bpmn-js:      ${plain.toFixed(1)} ms`);
  console.log(`  with our modules:   ${vyr.toFixed(1)} ms`);
  console.log(`  ratio of medians:   ${(vyr / plain).toFixed(3)} (target <= 1.15)`);
  console.log(`  median round ratio: ${paired.toFixed(3)}`);
} finally {
  rmSync(out, { recursive: true, force: true });
}
