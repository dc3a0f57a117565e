// The X display as a user's programs see it: xdotool for keys, pointer and windows.
import { execFile } from 'node:child_process';

/** Runs xdotool; resolves with what it printed, trimmed. */
export const xdotool = (...args) =>
  new Promise((resolve, reject) =>
    execFile('xdotool', args, (error, stdout) => (error ? reject(error) : resolve(stdout.trim())))
  );

/**
 * The first visible window whose title matches `name` (of the process `pid` when given), waited
 * for up to `timeout` ms. Not `search --sync`: a window that goes away while xdotool walks the
 * tree ends that search with an X error (BadWindow), so each try is a search of its own.
 */
export async function findWindow(name, { pid, timeout = 30_000 } = {}) {
  const args = ['search', '--onlyvisible', ...(pid ? ['--pid', String(pid)] : []), '--name', name];
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = await xdotool(...args).catch(() => '');
    if (found) return found.split('\n')[0];
    if (Date.now() > deadline) throw new Error(`no window "${name}" appeared within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
