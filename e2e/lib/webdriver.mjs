// Starts Debian's WebKitWebDriver on a free port and opens a session that launches the real
// program in automation mode.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../web/package.json'));
const { WebDriver, Capabilities } = require('selenium-webdriver');
const http = require('selenium-webdriver/http');

export const WEBDRIVER_BINARY = process.env.VYR_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';

const SESSION_TIMEOUT_MS = 60_000;

function withTimeout(promise, ms, message) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(message)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function waitUntilListening(url, child, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    try {
      const response = await fetch(`${url}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('WebKitWebDriver did not start listening');
}

/**
 * Starts a driver whose environment is `env` (the program inherits it) and a session for
 * `binary` with `args`. Returns { driver, stop }.
 */
export async function startSession({ binary, args, env }) {
  const port = await freePort();
  const child = spawn(WEBDRIVER_BINARY, [`--port=${port}`, '--host=127.0.0.1'], {
    env,
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  const killChild = () => child.exitCode === null && child.kill('SIGKILL');
  // The driver ends the program with the session; if this process is stopped first (a time-out
  // of the test runner), the driver and the program must not outlive it.
  process.once('exit', killChild);
  for (const signal of ['SIGTERM', 'SIGINT']) {
    process.once(signal, () => {
      killChild();
      process.exit(1);
    });
  }
  const url = `http://127.0.0.1:${port}`;
  try {
    await waitUntilListening(url, child, 10_000);
    const capabilities = new Capabilities({
      // The program names itself after its executable when the session starts.
      browserName: path.basename(binary),
      'webkitgtk:browserOptions': { binary, args },
    });
    const driver = await withTimeout(
      WebDriver.createSession(new http.Executor(new http.HttpClient(url)), capabilities),
      SESSION_TIMEOUT_MS,
      'the program did not open a WebDriver session'
    );
    const stop = async () => {
      try {
        await driver.quit();
      } catch {
        // the program may already be gone (Quit, a crash): the driver is killed below anyway
      }
      killChild();
      process.removeListener('exit', killChild);
    };
    return { driver, stop };
  } catch (error) {
    killChild();
    throw error;
  }
}
