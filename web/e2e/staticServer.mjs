// Serves the built single-page client the way the shell's asset scheme does: files by path,
// everything unknown answered with index.html.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { contentTypes } from './contentTypes.mjs';

const root = resolve(process.argv[2] ?? 'build');
const port = Number(process.argv[3] ?? 4173);


async function fileFor(urlPath) {
  const path = join(root, normalize(decodeURIComponent(urlPath)).replace(/^([/\\]|\.\.)+/, ''));
  if (path.startsWith(root)) {
    const info = await stat(path).catch(() => null);
    if (info?.isFile()) return path;
  }
  return join(root, 'index.html');
}

createServer(async (req, res) => {
  const path = await fileFor(new URL(req.url ?? '/', 'http://x').pathname);
  try {
    const body = await readFile(path);
    res.writeHead(200, { 'content-type': contentTypes[extname(path)] ?? 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
}).listen(port, '127.0.0.1');
