// The processes that run with one sandbox's environment: the program, its WebKit web and
// network processes and whatever else inherited it. A marker variable names the sandbox, so
// they are found in /proc also after their parent ended and they were handed to init, which is
// when they still write into the sandbox's cache and data folders.
import fs from 'node:fs';

export const SANDBOX_MARKER = 'VYR_E2E_SANDBOX';

const pause = new Int32Array(new SharedArrayBuffer(4));
/** Blocks this thread for `ms` milliseconds. */
export const sleepSync = (ms) => void Atomics.wait(pause, 0, 0, ms);

/** Live processes whose environment holds `SANDBOX_MARKER=<root>` (zombies have none). */
export function sandboxProcesses(root) {
  const marker = Buffer.from(`${SANDBOX_MARKER}=${root}\0`);
  const found = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name) || Number(name) === process.pid) continue;
    let environ;
    try {
      environ = fs.readFileSync(`/proc/${name}/environ`);
    } catch {
      continue; // gone meanwhile, or not ours to read
    }
    const at = environ.indexOf(marker);
    if (at === 0 || (at > 0 && environ[at - 1] === 0)) found.push(Number(name));
  }
  return found;
}

function waitUntilGone(root, ms) {
  const deadline = Date.now() + ms;
  let left = sandboxProcesses(root);
  while (left.length > 0 && Date.now() < deadline) {
    sleepSync(50);
    left = sandboxProcesses(root);
  }
  return left;
}

/**
 * Waits until no process of the sandbox is left; after `graceMs` the remaining ones get
 * SIGKILL. Throws when some survive even that.
 */
export function endSandboxProcesses(root, { graceMs = 10_000 } = {}) {
  let left = waitUntilGone(root, graceMs);
  if (left.length === 0) return;
  for (const pid of left) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // ended meanwhile
    }
  }
  left = waitUntilGone(root, 5_000);
  if (left.length > 0) throw new Error(`processes of the sandbox ${root} outlived SIGKILL: ${left.join(', ')}`);
}
