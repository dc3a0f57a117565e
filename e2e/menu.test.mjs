// The native menu's own items reach the page of the window that had the focus last.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { launchAppForSuite, waitFor } from './lib/index.mjs';

const SECOND = 'window-w0000000000000000';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('menu routing of the real program', () => {
  const app = launchAppForSuite();

  it('sends File > Save to main before any other window has had the focus', async () => {
    await app.listen('menu:file-save');
    await app.pressKeys('ctrl+s');
    const event = await app.waitForEvent('menu:file-save');
    assert.equal(event.payload, '');
  });

  it('sends the event only to the last focused window, not to main', async () => {
    await app.clearEvents();
    await app.call('open_new_window', { x: 50, y: 50 });
    await app.switchTo(SECOND);
    await app.listen('menu:file-save');
    await app.listen('menu:zoom-in');
    await waitFor(() => app.call('plugin:window|is_focused', { label: SECOND }), { what: 'focus on the new window' });

    await app.pressKeys('ctrl+s');
    assert.equal((await app.waitForEvent('menu:file-save')).payload, '');
    await app.pressKeys('ctrl+KP_Add');
    await app.waitForEvent('menu:zoom-in');

    await app.switchTo('main');
    await sleep(300);
    assert.deepEqual(await app.events('menu:file-save'), []);
  });

  it('closes the last focused window on Close Window and writes its window state', async () => {
    await app.switchTo(SECOND);
    await app.pressKeys('ctrl+w');
    await waitFor(async () => !(await app.windowsByLabel())[SECOND], { what: 'the window to close' });

    const file = await waitFor(() => app.windowStateFile(), { what: 'the window-state file' });
    const saved = JSON.parse(app.readFile(file));
    assert.ok(saved[SECOND], `no entry for ${SECOND} in ${JSON.stringify(saved)}`);
  });

  it('routes to main once the last focused window is gone', async () => {
    await app.switchTo('main');
    await app.clearEvents();
    await app.listen('menu:fit');
    await app.pressKeys('ctrl+0');
    await app.waitForEvent('menu:fit');
  });
});

describe('menu accelerators of the real program', () => {
  const app = launchAppForSuite();

  // New last: the page may answer it with a window of its own, which takes the focus.
  const presses = [
    ['ctrl+o', 'menu:file-open'],
    ['ctrl+shift+s', 'menu:file-save-as'],
    ['ctrl+minus', 'menu:zoom-out'],
    ['ctrl+equal', 'menu:zoom-in'],
    ['ctrl+backslash', 'menu:toggle-panel'],
    ['ctrl+n', 'menu:file-new'],
  ];

  it('turns each accelerator into its event for the focused window, once per press', async () => {
    for (const [, event] of presses) await app.listen(event);
    for (const [keys, event] of presses) {
      await app.pressKeys(keys);
      await app.waitForEvent(event);
    }
    await sleep(300);
    const counts = {};
    for (const e of await app.events()) counts[e.event] = (counts[e.event] ?? 0) + 1;
    assert.deepEqual(counts, Object.fromEntries(presses.map(([, event]) => [event, 1])));
  });
});

describe('menu items clicked in the real program', () => {
  const app = launchAppForSuite();

  // Where the items are, from the window's top-left corner: the menu bar is the window's first
  // row, and its items keep their places (fonts-dejavu-core, GTK's default theme).
  const click = async (dx, dy) => {
    const { x, y } = await app.call('plugin:window|outer_position', { label: 'main' });
    await app.clickAt(x + dx, y + dy);
    await sleep(400);
  };

  it('sends Check for Updates\u2026 from the application submenu to the page', async () => {
    await app.listen('menu:check-for-updates');
    await click(40, 12);  // "VYR Studio"
    await click(97, 63);  // "Check for Updates…"
    const event = await app.waitForEvent('menu:check-for-updates');
    assert.equal(event.payload, '');
  });

  it('sends File > Save as the accelerator does', async () => {
    await app.listen('menu:file-save');
    await click(105, 12);  // "File"
    await click(134, 88);  // "Save"
    assert.equal((await app.waitForEvent('menu:file-save')).payload, '');
  });
});
