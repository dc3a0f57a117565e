// The harness itself: a sandbox is gone after its removal, also while processes it started
// still write into it after their parent ended (as WebKit's web processes do after a quit); the
// pages' errors of every window reach the tests.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { launchAppForSuite, waitFor } from './lib/index.mjs';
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

describe('the page errors of a launch', () => {
  const FIRST = 'window-w0000000000000000';
  const app = launchAppForSuite();

  it('are recorded from every window, the driven one or not, and fail the check with window and kind', async () => {
    await app.driver.executeScript(
      "console.error('logged', { step: 1 }); Promise.reject(new RangeError('rejected'));"
    );
    await app.call('open_new_window', { x: 20, y: 20 });
    await app.switchTo(FIRST);
    // Thrown once the driver has gone back to main.
    await app.driver.executeScript("setTimeout(() => { throw new TypeError('thrown later'); }, 300);");
    await app.switchTo('main');
    await waitFor(() => app.pageErrors().length === 3, { what: 'three page errors' });

    await assert.rejects(app.checkPageErrors(), {
      message: [
        'unexpected page errors (3):',
        '  window main, console.error: logged {"step":1}',
        '  window main, unhandledrejection: RangeError: rejected',
        `  window ${FIRST}, error: TypeError: thrown later`,
      ].join('\n'),
    });
    // Each check covers what came since the last one.
    await app.checkPageErrors();
  });

  it('include what a page reports while it starts, before the driver can reach it', async () => {
    // A window whose pending file cannot be read logs that as its page starts, then closes itself.
    const file = app.homePath('Documents', 'not-a-diagram.vyr');
    app.writeFile(file, 'not a diagram');
    await app.call('open_file_in_new_window', { path: file, x: 40, y: 40 });
    await waitFor(() => app.pageErrors().length === 4, { what: 'the start-up error' });
    await assert.rejects(app.checkPageErrors(), {
      message: /^unexpected page errors \(1\):\n {2}window window-w0000000000000001, console\.error: Failed to import XML: /,
    });
    await app.switchTo('main');
  });

  it('let declared errors pass and fail on the others', async () => {
    await app.driver.executeScript("console.error('expected: the file went away'); console.error('not declared');");
    await waitFor(() => app.pageErrors().at(-1)?.text === 'not declared', { what: 'both errors' });
    app.expectPageErrors('expected:');
    await assert.rejects(app.checkPageErrors(), {
      message: 'unexpected page errors (1):\n  window main, console.error: not declared',
    });
  });
});
