// The two pages of the page benchmarks, built into a temporary folder and served over loopback
// (module scripts do not load from file: URLs):
//   /bare/index.html  bpmn-js alone, with or without our modules (page/main.ts)
//   /index.html       the built editor, with a stand-in for the shell's page script
//   /diagram/<n>      a generated workflow of n elements
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { contentTypes } from '../../web/e2e/contentTypes.mjs';
import { generateDiagram } from './generateDiagram.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const web = join(here, '../../web');
export const requireWeb = createRequire(join(web, 'package.json'));


function buildEditor(out) {
  const run = spawnSync(join(web, '../scripts/build-web.sh'), [out], {
    stdio: ['ignore', 'inherit', 'inherit']
  });
  if (run.status !== 0) throw new Error('the editor page did not build');
}

export async function buildBare(out) {
  const { build } = await import(pathToFileURL(requireWeb.resolve('vite')).href);
  await build({
    root: join(here, 'page'),
    base: './',
    logLevel: 'warn',
    configFile: false,
    build: { outDir: out, emptyOutDir: true }
  });
}

/** Builds both pages and serves them; `close()` stops the server and removes the builds. */
export async function serveSites() {
  const root = mkdtempSync(join(tmpdir(), 'vyr-page-bench-'));
  const bare = join(root, 'bare');
  const editor = join(root, 'editor');
  await buildBare(bare);
  buildEditor(editor);
  const fake = readFileSync(join(here, 'fakeShell.js'), 'utf8');
  const editorIndex = readFileSync(join(editor, 'index.html'), 'utf8').replace(
    '<head>',
    `<head><script>${fake}</script>`
  );
  const diagrams = new Map();

  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://x').pathname;
    const send = (body, type) => res.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' }).end(body);
    const diagram = /^\/diagram\/(\d+)$/.exec(path);
    if (diagram) {
      const count = Number(diagram[1]);
      if (!diagrams.has(count)) diagrams.set(count, generateDiagram(count));
      return send(diagrams.get(count), 'application/xml');
    }
    const inBare = path.startsWith('/bare/');
    const file = normalize(decodeURIComponent(path.replace(/^\/bare\//, '/'))).replace(/^([/\\]|\.\.)+/, '');
    try {
      if (!inBare && (file === '' || file === 'index.html')) return send(editorIndex, contentTypes['.html']);
      return send(readFileSync(join(inBare ? bare : editor, file || 'index.html')), contentTypes[extname(file)] ?? 'application/octet-stream');
    } catch {
      if (inBare) return res.writeHead(404).end();
      return send(editorIndex, contentTypes['.html']);
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    close() {
      server.close();
      rmSync(root, { recursive: true, force: true });
    }
  };
}
