// A window whose web process ends by itself (a crash, the memory limit, a kill) is usable again
// at once with its page loaded afresh, and the user is told; the other windows go on as they were.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { after, before, describe, it } from 'node:test';

import { launchApp, waitFor } from './lib/index.mjs';
import { sandboxProcesses } from './lib/sandbox_processes.mjs';

const FIRST = 'window-w0000000000000000';

const processesRunning = (app, name) =>
  sandboxProcesses(app.dirs.root).filter((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0].endsWith(name);
    } catch {
      return false;
    }
  });
const webProcesses = (app) => processesRunning(app, 'WebKitWebProcess');
const alive = (pid) => fs.existsSync(`/proc/${pid}`);

// The program's windows the X server shows.
const shownWindows = () => {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^VYR Studio'], { encoding: 'utf8' })
      .split('\n')
      .filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when it finds none
  }
};

describe('a window whose web process ended', () => {
  let app;
  before(async () => {
    app = await launchApp();
  });
  after(async () => {
    // WebDriver dropped its session with the crashed page: the program is ended from here.
    if (app) for (const pid of processesRunning(app, 'vyr-studio')) process.kill(pid, 'SIGTERM');
    await app?.quit();
  });

  it('loads its page afresh, says that the editor stopped, and leaves the other window alone', async () => {
    const main = await app.call('plugin:window|outer_position', { label: 'main' });
    const mainProcesses = webProcesses(app);
    // Out of the way of main's middle, where the keys go later.
    await app.call('open_new_window', { x: 1200, y: 800 });
    await app.switchTo(FIRST);
    const firstProcesses = webProcesses(app).filter((pid) => !mainProcesses.includes(pid));
    assert.equal(firstProcesses.length, 1, 'the new window has a web process of its own');

    for (const pid of mainProcesses) process.kill(pid, 'SIGKILL');

    const told = await waitFor(() => app.dialogLog().find((d) => d.dialog === 'message'), {
      what: 'the message box',
    });
    assert.deepEqual(told, {
      dialog: 'message',
      window: 'main',
      request: {
        title: 'VYR Studio',
        message:
          'The editor in this window stopped unexpectedly. It has been restarted; changes since the last save are lost.',
        kind: 'warning',
        okLabel: '',
      },
      answer: null,
    });
    // WebDriver ends its session when a page it drives crashes: from here on the program is
    // watched from outside.
    const known = [...mainProcesses, ...firstProcesses];
    await waitFor(() => webProcesses(app).some((pid) => !known.includes(pid)), { what: 'a fresh web process for main' });
    assert.ok(firstProcesses.every(alive), 'the other window keeps its page');

    // New in main opens a window: its fresh page listens to the menu again. The page may still
    // be starting when the first press comes: pressed again until a window appears.
    const shown = shownWindows().length;
    await app.clickAt(main.x + 400, main.y + 400);
    await waitFor(
      async () => {
        await app.pressKeys('ctrl+n');
        return waitFor(() => shownWindows().length > shown, { timeout: 2_000 }).catch(() => false);
      },
      { timeout: 20_000, what: 'the window New opens' }
    );
  });
});
