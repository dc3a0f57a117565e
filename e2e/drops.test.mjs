// Files and folders dragged onto a window from another program, over the X display's own drag
// and drop (XDND): a small GTK drag source stands in for the file manager, xdotool moves the
// pointer. The drop reaches the program's drop handling (the dropped places become readable)
// and the editor page, with its document, stays as it was.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { pathToFileURL } from 'node:url';

import { APP_BINARY, By, launchApp, waitFor } from './lib/index.mjs';

const DRAG_SOURCE = path.join(path.dirname(APP_BINARY), 'tests', 'e2e', 'vyr-drag-source');
const FIXTURE = path.join(path.dirname(new URL(import.meta.url).pathname), 'fixtures', 'flow.vyr');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const xdotool = (...args) =>
  new Promise((resolve, reject) => execFile('xdotool', args, (error, out) => (error ? reject(error) : resolve(out))));

/**
 * Drags `uris` from a drag source at (fromX, fromY) to (toX, toY) and releases there, or, with
 * `back`, carries them back and releases them over the source; resolves with the action the
 * drop target took, as the source saw it.
 */
async function dragAndDrop(uris, { fromX, fromY, toX, toY, back = false }) {
  const source = spawn(DRAG_SOURCE, [String(fromX - 60), String(fromY - 60), ...uris], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const lines = [];
  source.stdout.on('data', (chunk) => lines.push(...chunk.toString().split('\n').filter(Boolean)));
  const ended = new Promise((resolve) => source.once('exit', resolve));
  try {
    await waitFor(() => lines.includes('ready'), { what: 'the drag source' });
    await sleep(300);
    await xdotool('mousemove', '--sync', String(fromX), String(fromY));
    await xdotool('mousedown', '1');
    // Past the drag threshold, then across to the target in steps, as a hand moves.
    for (let step = 1; step <= 20; step += 1) {
      const x = Math.round(fromX + ((toX - fromX) * step) / 20);
      const y = Math.round(fromY + ((toY - fromY) * step) / 20);
      await xdotool('mousemove', String(x), String(y));
      await sleep(40);
    }
    await xdotool('mousemove', String(toX + 1), String(toY + 1));
    await sleep(300);
    if (back) {
      for (let step = 1; step <= 10; step += 1) {
        await xdotool('mousemove', String(Math.round(toX + ((fromX - toX) * step) / 10)), String(fromY));
        await sleep(40);
      }
      await sleep(300);
    }
    await xdotool('mouseup', '1');
    await Promise.race([ended, sleep(10_000)]);
    return lines.find((line) => line !== 'ready') ?? 'no answer';
  } finally {
    if (source.exitCode === null) source.kill('SIGKILL');
  }
}

describe('files and folders dropped onto a window from another program', () => {
  let app;
  let outside; // a folder outside every granted place
  let target; // the middle of the canvas, on the screen
  let start; // the drag source, right of the window

  const state = () =>
    app.driver.executeScript(
      `return { url: location.href, marker: window.__dropMarker ?? null,
                editor: document.querySelectorAll('.ai-types-bar').length,
                shapes: document.querySelectorAll('.djs-shape').length,
                path: document.querySelector('.status-path')?.textContent.trim() ?? null,
                status: document.querySelector('.status-indicator')?.textContent.trim() ?? null };`
    );
  const readable = async (file) => (await app.invoke('plugin:fs|read_text_file', { path: file })).ok;

  before(async () => {
    outside = fs.mkdtempSync(path.join(os.tmpdir(), 'vyr-dropped-'));
    fs.copyFileSync(FIXTURE, path.join(outside, 'dropped.vyr'));
    fs.mkdirSync(path.join(outside, 'folder'));
    fs.copyFileSync(FIXTURE, path.join(outside, 'folder', 'inner.vyr'));
    app = await launchApp();
    await app.closeGuide();
    const canvas = await app.driver.findElement(By.css('.editor-container svg')).getRect();
    const inner = await app.call('plugin:window|inner_position', { label: 'main' });
    const outer = await app.rect();
    target = { x: Math.round(inner.x + canvas.x + canvas.width / 2), y: Math.round(inner.y + canvas.y + canvas.height / 2) };
    start = { x: outer.x + outer.width + 100, y: target.y };
    // Marks this very page: a page loaded in its place has no marker.
    await app.driver.executeScript('window.__dropMarker = 7;');
  });
  after(async () => {
    await app?.quit();
    if (outside) fs.rmSync(outside, { recursive: true, force: true });
  });

  const drop = (place, options = {}) =>
    dragAndDrop([pathToFileURL(place).href], { fromX: start.x, fromY: start.y, toX: target.x, toY: target.y, ...options });

  it('takes a dropped file and a dropped folder in, as copies, and the page stays', async () => {
    const before = await state();
    assert.equal(before.url, 'vyr://localhost/index.html');
    const file = path.join(outside, 'dropped.vyr');
    const inner = path.join(outside, 'folder', 'inner.vyr');
    assert.equal(await readable(file), false, 'outside the granted places before the drop');
    assert.equal(await readable(inner), false);

    assert.equal(await drop(file, { back: true }), 'none', 'carried over the window and back');
    await sleep(500);
    assert.equal(await readable(file), false, 'a drag that only passed over the window gives nothing');

    assert.equal(await drop(file), 'copy', 'the file was dropped, never moved');
    await sleep(500);
    assert.deepEqual(await state(), before);
    await waitFor(() => readable(file), { what: 'the dropped file to be readable' });

    assert.equal(await drop(path.join(outside, 'folder')), 'copy');
    await sleep(500);
    assert.deepEqual(await state(), before);
    await waitFor(() => readable(inner), { what: 'a file in the dropped folder to be readable' });
  });

  it('keeps unsaved work through a drop, and asks nothing', async () => {
    await app.dragFromBar('Tool', 0);
    await waitFor(async () => (await state()).status === 'Unsaved changes', { what: 'the drawn task' });
    const before = await state();
    assert.equal(await drop(path.join(outside, 'dropped.vyr')), 'copy');
    await sleep(1000);
    assert.deepEqual(await state(), before);
    assert.deepEqual(app.dialogLog().filter((d) => d.dialog === 'ask'), [], 'no question');
  });

  it('never lets the page itself be replaced by a file or folder, yet reloads it', async () => {
    const before = await state();
    const elsewhere = [
      pathToFileURL(path.join(outside, 'dropped.vyr')).href,
      pathToFileURL(outside).href,
      'data:text/html,<p>elsewhere</p>',
      'about:blank',
      'vyr://localhost/favicon.png',
    ];
    for (const url of elsewhere) {
      await app.driver.executeScript('location.href = arguments[0];', url);
      await sleep(1000);
      assert.deepEqual(await state(), before, url);
    }
    // The page still hears the menu: Save As writes its document.
    const saved = app.homePath('Documents', 'still-listening.vyr');
    app.queueDialogAnswers({ save: saved });
    await app.pressKeys('ctrl+shift+s');
    assert.match(await waitFor(() => app.readFile(saved), { what: 'the file Save As wrote' }), /<bpmn:task /);
    await waitFor(async () => (await state()).status === 'Saved', { what: 'the saved state' });
    // (Under WebDriver, WebKit lets a page go without its before-unload question:
    // unsaved-close.test.mjs asks it without a session.)
    await app.driver.executeScript('location.reload();');
    await waitFor(async () => {
      const now = await state().catch(() => null);
      return now && now.marker === null && now.editor === 1 && now.status === 'Saved';
    }, { what: 'the reloaded editor' });
    assert.equal((await state()).url, 'vyr://localhost/index.html');
  });
});
