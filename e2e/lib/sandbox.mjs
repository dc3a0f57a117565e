// A private HOME and XDG folders per launch, so tests never touch the user's files and never
// see each other's window state or local storage.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { SANDBOX_MARKER, endSandboxProcesses, sleepSync } from './sandbox_processes.mjs';

// Removes the whole tree again on every attempt: a retry of only the last rmdir (fs.rmSync's
// own maxRetries) fails for good once a file appears after its folder was emptied.
function removeTree(root, attempts = 10) {
  for (let attempt = 1; ; attempt += 1) {
    try {
      fs.rmSync(root, { recursive: true, force: true });
      return;
    } catch (error) {
      if (attempt >= attempts || !['ENOTEMPTY', 'EBUSY', 'EPERM'].includes(error.code)) throw error;
      sleepSync(100 * attempt);
    }
  }
}

export function makeSandbox() {
  const base = process.env.VYR_E2E_TMP ?? os.tmpdir();
  const root = fs.mkdtempSync(path.join(base, 'vyr-e2e-'));
  const dirs = {
    root,
    home: path.join(root, 'home'),
    config: path.join(root, 'config'),
    data: path.join(root, 'data'),
    cache: path.join(root, 'cache'),
    state: path.join(root, 'state'),
    runtime: path.join(root, 'runtime'),
    documents: path.join(root, 'home', 'Documents'),
  };
  for (const dir of Object.values(dirs)) fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  const dialogAnswers = path.join(root, 'dialog-answers.jsonl');
  const dialogLog = path.join(root, 'dialog-log.jsonl');
  const pageErrorLog = path.join(root, 'page-errors.jsonl');
  fs.writeFileSync(dialogAnswers, '');
  const env = {
    ...process.env,
    HOME: dirs.home,
    XDG_CONFIG_HOME: dirs.config,
    XDG_DATA_HOME: dirs.data,
    XDG_CACHE_HOME: dirs.cache,
    XDG_STATE_HOME: dirs.state,
    XDG_RUNTIME_DIR: dirs.runtime,
    VYR_DIALOG_ANSWERS: dialogAnswers,
    VYR_DIALOG_LOG: dialogLog,
    VYR_PAGE_ERROR_LOG: pageErrorLog,
    DBUS_SESSION_BUS_ADDRESS: 'disabled:',
    NO_AT_BRIDGE: '1',
    GTK_A11Y: 'none',
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    [SANDBOX_MARKER]: root,
  };
  // Every process started with this environment has ended: the web processes outlive the
  // program for a moment and write their caches meanwhile.
  const endProcesses = () => endSandboxProcesses(root);
  // Safe to call again, and after the folder is gone.
  const remove = () => {
    endProcesses();
    removeTree(root);
  };
  return { dirs, env, dialogAnswers, dialogLog, pageErrorLog, endProcesses, remove };
}
