import { defineConfig } from '@playwright/test';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

// Page tests run the built client in Debian's Chromium against a fake page script; nothing
// is downloaded. VYR_PAGE_ROOT points at an already built site; otherwise one is built here.
const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '..');
const port = Number(process.env.VYR_PAGE_PORT ?? 4173);
const prebuilt = process.env.VYR_PAGE_ROOT;
const site = prebuilt ?? join(web, 'e2e', '.site');
const build = prebuilt ? '' : `${join(web, '../scripts/build-web.sh')} ${site} && `;
const isRoot = process.getuid?.() === 0;

export default defineConfig({
  testDir: here,
  testMatch: '*.test.ts',
  outputDir: join(here, '.results'),
  fullyParallel: true,
  workers: 4,
  timeout: 30_000,
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}`,
    browserName: 'chromium',
    viewport: { width: 1280, height: 800 },
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: isRoot ? ['--no-sandbox'] : []
    }
  },
  webServer: {
    command: `${build}node ${join(here, 'staticServer.mjs')} ${site} ${port}`,
    cwd: web,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
    timeout: 120_000
  }
});
