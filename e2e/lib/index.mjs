// The end-to-end harness: import { launchApp, Key } from './lib/index.mjs'.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(path.join(path.dirname(fileURLToPath(import.meta.url)), '../../web/package.json'));

export { App, APP_BINARY, APP_IDENTIFIER, launchApp, waitFor } from './app.mjs';
export const { Key, By, until } = require('selenium-webdriver');
