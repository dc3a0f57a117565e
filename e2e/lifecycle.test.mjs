// The program as a user starts and ends it, without WebDriver.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { describe, it } from 'node:test';

import { APP_BINARY } from './lib/index.mjs';
import { makeSandbox } from './lib/sandbox.mjs';

const xdotool = (...args) =>
  new Promise((resolve, reject) =>
    execFile('xdotool', args, (error, stdout) => (error ? reject(error) : resolve(stdout.trim())))
  );

describe('the real program without automation', () => {
  it('ends with exit status 0 when Close Window closes its only window', async () => {
    const sandbox = makeSandbox();
    const child = spawn(APP_BINARY, [], { env: sandbox.env, stdio: 'ignore' });
    const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
    try {
      const window = (await xdotool('search', '--sync', '--onlyvisible', '--pid', String(child.pid), '--name', 'VYR Studio')).split('\n')[0];
      // Let the page start; then the window is clean and closes at once.
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await xdotool('windowfocus', '--sync', window);
      await xdotool('key', '--clearmodifiers', 'ctrl+w');
      const result = await Promise.race([
        exited,
        new Promise((resolve) => setTimeout(() => resolve({ timedOut: true }), 15_000)),
      ]);
      assert.deepEqual(result, { code: 0, signal: null });
    } finally {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
      await exited;
      sandbox.remove();
    }
  });
});
