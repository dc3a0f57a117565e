// Values a page or a stored file hands the real program: none may end it or leave it blank.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchApp, waitFor } from './lib/index.mjs';

const SCREEN = { width: 1600, height: 1000 }; // the virtual display of e2e/run.sh
const title = (app) => app.call('plugin:window|title', { label: 'main' });

describe('the real program against hostile values', () => {
  let app;
  before(async () => {
    app = await launchApp({
      prepare: (sandbox) => {
        // As a page could have written it through the file system facility.
        const folder = path.join(sandbox.dirs.config, 'studio.vyr.vyr-studio');
        fs.mkdirSync(folder, { recursive: true });
        fs.writeFileSync(
          path.join(folder, '.window-state.json'),
          JSON.stringify({ main: { x: 200, y: 100, width: 40000, height: 40000, maximized: false } })
        );
      },
    });
    await waitFor(async () => (await title(app)) === 'VYR Studio 0.3.2', { what: 'the page title of main' });
  });
  after(async () => {
    await app?.quit();
  });

  it('restores a saved window of 40000 x 40000 no larger than the screen, and saves no more', async () => {
    const size = await app.call('plugin:window|inner_size', { label: 'main' });
    assert.ok(size.width <= SCREEN.width && size.height <= SCREEN.height, JSON.stringify(size));
    assert.equal(await app.call('plugin:app|version'), '0.3.2', 'the page still runs');

    await app.call('plugin:window-state|save_window_state');
    const saved = JSON.parse(app.readFile(app.windowStateFile())).main;
    assert.ok(saved.width <= SCREEN.width && saved.height <= SCREEN.height, JSON.stringify(saved));
  });

  it('survives a title of 16 MiB and shows its first 4096 bytes', async () => {
    const answer = await app.driver.executeAsyncScript(function (done) {
      window.__VYR__
        .invoke('plugin:window|set_title', { value: 'T'.repeat(16 * 1024 * 1024) })
        .then(() => done('set'), (error) => done(String(error)));
    });
    assert.equal(answer, 'set');
    assert.equal(await title(app), 'T'.repeat(4096));
  });
});
