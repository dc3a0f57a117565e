import { expect, test, type FakeBridge } from './fixtures';
import { dropFromPalette, mod, openEditor, savedXml } from './fixtures/page';
import { FLOW_XML, UNSHOWABLE } from './fixtures/documents';
import type { Page } from '@playwright/test';

const OPEN_OPTIONS = {
  options: {
    title: 'Open Diagram',
    multiple: false,
    filters: [
      { name: 'VYR Studio', extensions: ['vyr'] },
      { name: 'BPMN', extensions: ['bpmn'] },
      { name: 'All Files', extensions: ['*'] }
    ]
  }
};
const SAVE_OPTIONS = {
  options: {
    title: 'Save Diagram As',
    defaultPath: 'diagram.vyr',
    filters: [
      { name: 'VYR Studio', extensions: ['vyr'] },
      { name: 'BPMN', extensions: ['bpmn'] }
    ]
  }
};

const PICKED = '/home/u/picked flow.vyr';

const status = (page: Page) => page.locator('.status-indicator');
const path = (page: Page) => page.locator('.status-path');

async function makeDirty(page: Page) {
  await dropFromPalette(page, 'Start event', 400, 300);
  await expect(status(page)).toHaveText('Unsaved changes');
}

async function adoptedWindow(page: Page, bridge: FakeBridge) {
  await openEditor(page, bridge, {
    responses: { get_pending_file: { value: '/home/u/flow.vyr' } },
    files: { '/home/u/flow.vyr': FLOW_XML, [PICKED]: FLOW_XML }
  });
  await expect(path(page)).toHaveText('/home/u/flow.vyr');
}

test.describe('dirty flag', () => {
  test('drawing makes the document dirty, undo keeps it dirty, Save cleans it', async ({ page, bridge }) => {
    await adoptedWindow(page, bridge);
    await makeDirty(page);
    await expect(status(page)).toHaveClass(/dirty/);
    await page.keyboard.press(`${mod}+z`);
    await expect(page.locator('.djs-shape[data-element-id^="StartEvent"]')).toHaveCount(0);
    await expect(status(page)).toHaveText('Unsaved changes');
    await page.keyboard.press(`${mod}+s`);
    await expect(status(page)).toHaveText('Saved');
    const [write] = await bridge.calls('plugin:fs|write_text_file');
    expect(write.headers).toEqual({ path: encodeURIComponent('/home/u/flow.vyr') });
    expect(write.body).toContain('vyr:stepType="tool"');
  });

  test('a change made while Save is writing keeps the document dirty', async ({ page, bridge }) => {
    await adoptedWindow(page, bridge);
    await makeDirty(page);
    await bridge.hold('plugin:fs|write_text_file');
    await page.keyboard.press(`${mod}+s`);
    await expect.poll(() => bridge.count('plugin:fs|write_text_file')).toBe(1);
    await dropFromPalette(page, 'End event', 600, 300);
    await bridge.release('plugin:fs|write_text_file');
    await expect.poll(async () => (await bridge.files())['/home/u/flow.vyr']).toContain('<bpmn:startEvent');
    await expect(status(page)).toHaveText('Unsaved changes');
  });
});

test.describe('New', () => {
  for (const [name, position, expected] of [
    ['opens a window 30 px right of and below this one', { value: { x: 100, y: 50 } }, { x: 130, y: 80 }],
    ['without a readable position goes to 30, 30', { error: 'denied' }, { x: 30, y: 30 }]
  ] as const) {
    test(name, async ({ page, bridge }) => {
      await openEditor(page, bridge, { responses: { 'plugin:window|outer_position': position } });
      await page.keyboard.press(`${mod}+n`);
      await expect.poll(() => bridge.count('open_new_window')).toBe(1);
      expect((await bridge.calls('open_new_window'))[0].args).toEqual(expected);
      await expect(path(page)).toHaveText('Untitled');
    });
  }

  test('a failing open_new_window changes nothing', async ({ page, bridge }) => {
    await openEditor(page, bridge, { responses: { open_new_window: { error: 'no' } } });
    await bridge.emit('menu:file-new');
    await expect.poll(() => bridge.count('open_new_window')).toBe(1);
    await expect(status(page)).toHaveText('Saved');
  });
});

test.describe('Open', () => {
  test('in an untitled, clean window loads in place', async ({ page, bridge }) => {
    await openEditor(page, bridge, { files: { [PICKED]: FLOW_XML }, responses: { 'plugin:dialog|open': { value: PICKED } } });
    await page.keyboard.press(`${mod}+o`);
    await expect(path(page)).toHaveText(PICKED);
    await expect(page.locator('[data-element-id="T"]')).toBeVisible();
    expect((await bridge.calls('plugin:dialog|open'))[0].args).toEqual(OPEN_OPTIONS);
    expect((await bridge.calls('plugin:fs|read_text_file')).map((c) => c.args)).toEqual([{ path: PICKED }, { path: PICKED }]);
    expect((await bridge.calls('set_window_file')).map((c) => c.args)).toEqual([{ path: PICKED }]);
    expect(await bridge.calls('open_file_in_new_window')).toEqual([]);
  });

  test('in a dirty window opens a new window', async ({ page, bridge }) => {
    await openEditor(page, bridge, { files: { [PICKED]: FLOW_XML }, responses: { 'plugin:dialog|open': { value: PICKED } } });
    await makeDirty(page);
    await bridge.emit('menu:file-open');
    await expect.poll(() => bridge.count('open_file_in_new_window')).toBe(1);
    expect((await bridge.calls('open_file_in_new_window'))[0].args).toEqual({ path: PICKED, x: 130, y: 80 });
    await expect(path(page)).toHaveText('Untitled');
  });

  test('in a titled window opens a new window', async ({ page, bridge }) => {
    await adoptedWindow(page, bridge);
    await bridge.respond('plugin:dialog|open', { value: PICKED });
    await page.keyboard.press(`${mod}+o`);
    await expect.poll(() => bridge.count('open_file_in_new_window')).toBe(1);
    await expect(path(page)).toHaveText('/home/u/flow.vyr');
  });

  for (const [name, config] of [
    ['cancelled', { responses: { 'plugin:dialog|open': { value: null } } }],
    ['unreadable', { responses: { 'plugin:dialog|open': { value: PICKED } } }],
    ['not importable', { files: { [PICKED]: '<nope/>' }, responses: { 'plugin:dialog|open': { value: PICKED } } }]
  ] as const) {
    test(`${name} changes nothing`, async ({ page, bridge }) => {
      await openEditor(page, bridge, config);
      await page.keyboard.press(`${mod}+o`);
      await expect.poll(() => bridge.count('plugin:dialog|open')).toBe(1);
      await page.waitForTimeout(200);
      await expect(path(page)).toHaveText('Untitled');
      await expect(status(page)).toHaveText('Saved');
      expect(await bridge.calls('set_window_file')).toEqual([]);
      expect(await bridge.calls('open_file_in_new_window')).toEqual([]);
      expect(await page.evaluate(() => localStorage.getItem('diagram-app-state'))).toBeNull();
    });
  }
});

// A document that parses but cannot be shown, opened in place: in an untouched window through
// Open, in an edited one as a document handed in. The window keeps its document, path, dirty
// flag and history, and drawing and Save As go on as before.
test.describe('a document that cannot be shown', () => {
  const BAD = '/home/u/unshowable.vyr';
  const events = (page: Page) => page.locator('.djs-shape[data-element-id^="Event_"]');

  for (const [kind, xml] of Object.entries(UNSHOWABLE)) {
    for (const edited of [false, true]) {
      test(`(${kind}) leaves ${edited ? 'an edited' : 'an untouched'} window as it was`, async ({ page, bridge }) => {
        const logged: string[] = [];
        page.on('console', (m) => m.type() === 'error' && logged.push(m.text()));
        await openEditor(page, bridge, { files: { [BAD]: xml }, responses: { 'plugin:dialog|open': { value: BAD } } });
        if (edited) {
          await makeDirty(page);
          await bridge.emit('file:open', BAD);
        } else {
          await page.keyboard.press(`${mod}+o`);
        }
        await expect.poll(() => logged.some((t) => t.startsWith('Failed to import XML:'))).toBe(true);
        await expect(path(page)).toHaveText('Untitled');
        await expect(status(page)).toHaveText(edited ? 'Unsaved changes' : 'Saved');
        expect(await bridge.calls('set_window_file')).toEqual([]);
        await expect(events(page)).toHaveCount(edited ? 1 : 0);
        await expect(page.locator('.djs-shape[data-element-id="T"], .djs-shape[data-element-id="S"]')).toHaveCount(0);
        // Only a drawing that failed half-way costs the history.
        if (edited && kind !== 'a drawing that fails half-way') {
          await page.keyboard.press(`${mod}+z`);
          await expect(events(page)).toHaveCount(0);
          await page.keyboard.press(`${mod}+Shift+z`);
          await expect(events(page)).toHaveCount(1);
        }

        await dropFromPalette(page, 'End event', 600, 300);
        await expect(events(page)).toHaveCount(edited ? 2 : 1);
        const saved = await savedXml(page, bridge);
        expect(saved).toContain('name="Untitled Workflow"');
        expect(saved).toContain('<bpmn:endEvent');
        expect(saved.includes('<bpmn:startEvent')).toBe(edited);
        expect(saved).not.toContain('id="S_plane"');
        await expect(path(page)).toHaveText('/home/u/out.vyr');
        await expect(status(page)).toHaveText('Saved');
      });
    }
  }
});

test.describe('Save and Save As', () => {
  test('Save in an untitled window asks for a name and adopts it', async ({ page, bridge }) => {
    await openEditor(page, bridge, { responses: { 'plugin:dialog|save': { value: '/home/u/new.bpmn' } } });
    await makeDirty(page);
    await page.keyboard.press(`${mod}+s`);
    await expect(path(page)).toHaveText('/home/u/new.bpmn');
    await expect(status(page)).toHaveText('Saved');
    expect((await bridge.calls('plugin:dialog|save'))[0].args).toEqual(SAVE_OPTIONS);
    expect((await bridge.files())['/home/u/new.bpmn']).toMatch(/^<\?xml version="1.0" encoding="UTF-8"\?>\n<bpmn:definitions /);
    expect((await bridge.calls('set_window_file')).map((c) => c.args)).toEqual([{ path: '/home/u/new.bpmn' }]);
    expect((await bridge.calls('plugin:window|set_title')).at(-1)!.args).toEqual({ label: 'main', value: 'VYR Studio 0.3.2 \u2014 new.bpmn' });
  });

  test('Save As moves a titled window to the chosen path', async ({ page, bridge }) => {
    await adoptedWindow(page, bridge);
    await bridge.respond('plugin:dialog|save', { value: '/home/u/copy.vyr' });
    await bridge.emit('menu:file-save-as');
    await expect(path(page)).toHaveText('/home/u/copy.vyr');
    const stored = JSON.parse((await page.evaluate(() => localStorage.getItem('diagram-app-state')))!);
    expect(stored.recentFiles.map((f: { path: string }) => f.path)).toEqual(['/home/u/copy.vyr', '/home/u/flow.vyr']);
  });

  test('Save of a clean titled document writes it without asking for a name', async ({ page, bridge }) => {
    await adoptedWindow(page, bridge);
    await bridge.emit('menu:file-save');
    await expect.poll(() => bridge.count('plugin:fs|write_text_file')).toBe(1);
    expect(await bridge.calls('plugin:dialog|save')).toEqual([]);
  });

  for (const [name, responses] of [
    ['a failed Save keeps the path and the dirty flag', { 'plugin:fs|write_text_file': { error: 'disk full' } }],
    ['a cancelled Save As changes nothing', { 'plugin:dialog|save': { value: null } }]
  ] as const) {
    test(name, async ({ page, bridge }) => {
      await adoptedWindow(page, bridge);
      await makeDirty(page);
      for (const [cmd, r] of Object.entries(responses)) await bridge.respond(cmd, r);
      await page.keyboard.press(name.includes('As') ? `${mod}+Shift+S` : `${mod}+s`);
      await page.waitForTimeout(200);
      await expect(path(page)).toHaveText('/home/u/flow.vyr');
      await expect(status(page)).toHaveText('Unsaved changes');
    });
  }

  test('a failed write in Save As adopts nothing', async ({ page, bridge }) => {
    await openEditor(page, bridge, {
      responses: { 'plugin:dialog|save': { value: '/x/a.vyr' }, 'plugin:fs|write_text_file': { error: 'forbidden path: /x/a.vyr' } }
    });
    await makeDirty(page);
    await page.keyboard.press(`${mod}+Shift+S`);
    await expect.poll(() => bridge.count('plugin:fs|write_text_file')).toBe(1);
    await expect(path(page)).toHaveText('Untitled');
    await expect(status(page)).toHaveText('Unsaved changes');
    expect(await bridge.calls('set_window_file')).toEqual([]);
  });
});

test.describe('documents handed to the window', () => {
  test('"file:open" loads once only; an event without a path does not count', async ({ page, bridge }) => {
    await openEditor(page, bridge, { files: { '/a/one.vyr': FLOW_XML, '/a/two.vyr': FLOW_XML } });
    await bridge.emit('file:open', '');
    await bridge.emit('file:open', '/a/one.vyr');
    await expect(path(page)).toHaveText('/a/one.vyr');
    await bridge.emit('file:open', '/a/two.vyr');
    await page.waitForTimeout(200);
    await expect(path(page)).toHaveText('/a/one.vyr');
    expect((await bridge.calls('plugin:fs|read_text_file')).map((c) => c.args)).toEqual([{ path: '/a/one.vyr' }]);
  });

  test('"file:open-request" loads in an untitled, clean window, else opens a new one', async ({ page, bridge }) => {
    await openEditor(page, bridge, { files: { '/a/one.vyr': FLOW_XML, '/a/two.vyr': FLOW_XML } });
    await bridge.emit('file:open-request', '/a/one.vyr');
    await expect(path(page)).toHaveText('/a/one.vyr');
    await bridge.emit('file:open-request', '/a/two.vyr');
    await expect.poll(() => bridge.count('open_file_in_new_window')).toBe(1);
    expect((await bridge.calls('open_file_in_new_window'))[0].args).toEqual({ path: '/a/two.vyr', x: 130, y: 80 });
  });

  test('events for another window are not taken', async ({ page, bridge }) => {
    await openEditor(page, bridge, { files: { '/a/one.vyr': FLOW_XML } });
    await bridge.emit('file:open', '/a/one.vyr', 'window-w0000000000000003');
    await bridge.emit('menu:file-new', '', 'window-w0000000000000003');
    await page.waitForTimeout(200);
    await expect(path(page)).toHaveText('Untitled');
    expect(await bridge.calls('open_new_window')).toEqual([]);
  });
});

test.describe('leaving the page', () => {
  const leaveIsStopped = (page: Page) =>
    page.evaluate(() => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });

  test('is stopped for a question only while the document is dirty', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    expect(await leaveIsStopped(page)).toBe(false);
    await makeDirty(page);
    expect(await leaveIsStopped(page)).toBe(true);
  });
});
