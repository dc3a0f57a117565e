// The program as a user starts, uses and ends it, without WebDriver: its native dialogs are GTK's own.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { APP_BINARY } from './lib/index.mjs';
import { makeSandbox } from './lib/sandbox.mjs';
import { findWindow, xdotool } from './lib/x_display.mjs';

describe('the real program without automation', () => {
  it('ends with exit status 0 when Close Window closes its only window', async () => {
    const sandbox = makeSandbox();
    const child = spawn(APP_BINARY, [], { env: sandbox.env, stdio: 'ignore' });
    const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
    try {
      const window = await findWindow('VYR Studio', { pid: child.pid });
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

  // The native save dialog, as a user meets it: Ctrl+S in an untitled window, then Return.
  for (const [where, userDirs, folder] of [
    ['the documents folder', 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n', (dirs) => dirs.documents],
    ['the home folder when there is no documents folder', null, (dirs) => dirs.home],
  ]) {
    it(`saves a new document as "diagram.vyr" in ${where}, not in the working folder`, async () => {
      const sandbox = makeSandbox();
      if (userDirs) fs.writeFileSync(path.join(sandbox.dirs.config, 'user-dirs.dirs'), userDirs);
      const working = path.join(sandbox.dirs.root, 'working');
      fs.mkdirSync(working);
      const child = spawn(APP_BINARY, [], { env: sandbox.env, cwd: working, stdio: 'ignore' });
      const exited = new Promise((resolve) => child.once('exit', resolve));
      try {
        const search = (name) => findWindow(name, { pid: child.pid });
        const window = await search('VYR Studio');
        await new Promise((resolve) => setTimeout(resolve, 3000));
        await xdotool('windowfocus', '--sync', window);
        await xdotool('key', '--clearmodifiers', 'ctrl+s');
        const dialog = await search('Save Diagram As');
        await xdotool('windowfocus', '--sync', dialog);
        await xdotool('key', '--clearmodifiers', 'Return');
        const saved = path.join(folder(sandbox.dirs), 'diagram.vyr');
        const written = () => [saved, path.join(working, 'diagram.vyr')].filter((file) => fs.existsSync(file));
        const deadline = Date.now() + 10_000;
        while (written().length === 0 && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 100));
        assert.deepEqual(written(), [saved]);
        assert.match(fs.readFileSync(saved, 'utf8'), /^<\?xml version="1.0" encoding="UTF-8"\?>\n<bpmn:definitions /);
      } finally {
        if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
        await exited;
        sandbox.remove();
      }
    });
  }
});
