// The end-to-end harness: import { launchApp, Key } from './lib/index.mjs'.
import { createRequire } from 'node:module';
import path from 'node:path';
import { afterEach } from 'node:test';
import { fileURLToPath } from 'node:url';

import { runningApps } from './app.mjs';

const require = createRequire(path.join(path.dirname(fileURLToPath(import.meta.url)), '../../web/package.json'));

export { App, APP_BINARY, APP_IDENTIFIER, launchApp, waitFor } from './app.mjs';
export { launchAppForSuite } from './suite_app.mjs';
export const { Key, By, until } = require('selenium-webdriver');

// Under the test runner every test fails on page errors it did not declare, in any program it
// started (the benchmarks import this module too, outside the runner).
if (process.env.NODE_TEST_CONTEXT) {
  afterEach(async (t) => {
    const failures = [];
    for (const app of runningApps) {
      await app.checkPageErrors().catch((error) => failures.push(error.message));
    }
    if (failures.length === 0) return;
    // Also as a note of the test: a test that failed already reports its own error only.
    for (const line of failures.join('\n').split('\n')) t.diagnostic(line);
    throw new Error(failures.join('\n'));
  });
}
