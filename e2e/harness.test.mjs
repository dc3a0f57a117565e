// The harness itself: a sandbox is gone after its removal, also while processes it started
// still write into it after their parent ended (as WebKit's web processes do after a quit).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { makeSandbox } from './lib/sandbox.mjs';

// A parent that ends at once and leaves behind a child (handed to init) that keeps making
// files in the cache folder for about two seconds, recreating the folder when it is gone.
// Gives the child's pid once the parent has ended.
function leaveWriterBehind(sandbox) {
  const cache = path.join(sandbox.dirs.cache, 'WebKitCache');
  const writer =
    `i=0; while [ $i -lt 200 ]; do mkdir -p '${cache}' 2>/dev/null; : > '${cache}/entry-'$i 2>/dev/null; ` +
    `sleep 0.01; i=$((i + 1)); done`;
  const parent = spawn('sh', ['-c', `(${writer}) >/dev/null & echo $!`], {
    env: sandbox.env,
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let out = '';
  parent.stdout.on('data', (chunk) => (out += chunk));
  return new Promise((resolve) => parent.once('close', () => resolve(Number(out.trim()))));
}

const running = (pid) => {
  try {
    return !fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].startsWith('Z');
  } catch {
    return false;
  }
};

describe('the sandbox of a launch', () => {
  it('is removed only after every process of it has ended, and removing it again does nothing', async () => {
    const sandbox = makeSandbox();
    const writer = await leaveWriterBehind(sandbox);
    assert.equal(running(writer), true, 'the writer runs on after its parent');

    sandbox.remove();

    assert.equal(running(writer), false, 'the writer has ended');
    assert.equal(fs.existsSync(sandbox.dirs.root), false, 'nothing of the sandbox is left');
    sandbox.remove();
  });
});
