// The window `main`, further editor windows and the documents handed between them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launchAppForSuite, waitFor } from './lib/index.mjs';

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures/flow.vyr');
const FIRST = 'window-w0000000000000000';
const SECOND = 'window-w0000000000000001';

const nativeTitle = (app, label) => app.call('plugin:window|title', { label });

describe('windows of the real program', () => {
  const app = launchAppForSuite();

  it('opens main titled "VYR Studio 0.3.2" at 1280 x 800 for an untitled document', async () => {
    assert.equal(await app.label(), 'main');
    await waitFor(async () => (await nativeTitle(app, 'main')) === 'VYR Studio 0.3.2', {
      what: 'the title of main',
    });
    const size = await app.call('plugin:window|inner_size', { label: 'main' });
    const scale = await app.call('plugin:window|scale_factor', { label: 'main' });
    assert.deepEqual({ width: size.width / scale, height: size.height / scale }, { width: 1280, height: 800 });
  });

  it('answers main\'s start-up call of get_pending_file with null, there being no start-up document', async () => {
    assert.deepEqual(await app.invoke('get_pending_file'), { ok: true, value: null });
  });

  it('reports the command line with the program first', async () => {
    const args = await app.call('get_startup_args');
    assert.ok(args[0].endsWith('vyr-studio'), args[0]);
    assert.ok(args.includes('--automation'));
  });

  it('rejects open_new_window without y and leaves the label unused', async () => {
    assert.deepEqual(await app.invoke('open_new_window', { x: 1 }), {
      ok: false,
      error: 'invalid args `y` for command `open_new_window`: command open_new_window missing required key y',
    });
    const wrongType = await app.invoke('open_new_window', { x: '12', y: 0 });
    assert.equal(wrongType.ok, false);
    assert.match(wrongType.error, /^invalid args `x` for command `open_new_window`: invalid type: string "12"/);
  });

  it('opens the first further window under the first label, moved to the given position', async () => {
    assert.deepEqual(await app.invoke('open_new_window', { x: 130.9, y: 150 }), { ok: true, value: null });
    await app.switchTo(FIRST);
    assert.deepEqual(await app.call('plugin:window|outer_position', { label: FIRST }), { x: 130, y: 150 });
    const size = await app.call('plugin:window|inner_size', { label: FIRST });
    const scale = await app.call('plugin:window|scale_factor', { label: FIRST });
    assert.deepEqual({ width: size.width / scale, height: size.height / scale }, { width: 1280, height: 800 });
    // An empty window has no document waiting.
    assert.deepEqual(await app.invoke('get_pending_file'), { ok: true, value: null });
  });

  it('hands a document to a window opened for it exactly once', async () => {
    const document = app.homePath('Documents', 'flow.vyr');
    app.writeFile(document, fs.readFileSync(fixture, 'utf8'));
    await app.switchTo('main');
    assert.deepEqual(await app.invoke('open_file_in_new_window', { path: document, x: 40, y: 60 }), {
      ok: true,
      value: null,
    });
    await app.switchTo(SECOND);
    assert.deepEqual(await app.call('plugin:window|outer_position', { label: SECOND }), { x: 40, y: 60 });
    // The page took the path at its start and loaded the file; a second call finds nothing.
    await waitFor(async () => (await nativeTitle(app, SECOND)) === 'VYR Studio 0.3.2 \u2014 flow.vyr', {
      what: 'the document title of the new window',
    });
    assert.deepEqual(await app.invoke('get_pending_file'), { ok: true, value: null });
  });

  it('rejects open_file_in_new_window without a path and takes no label', async () => {
    await app.switchTo('main');
    const missing = await app.invoke('open_file_in_new_window', { x: 0, y: 0 });
    assert.equal(missing.ok, false);
    assert.match(missing.error, /missing required key path/);
    const nullPath = await app.invoke('open_file_in_new_window', { path: null, x: 0, y: 0 });
    assert.equal(nullPath.ok, false);
    await app.call('open_new_window', { x: 10, y: 10 });
    await app.switchTo('window-w0000000000000002');
  });
});
