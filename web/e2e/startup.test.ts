import { expect, test } from './fixtures';
import { openEditor, savedXml } from './fixtures/page';
import { FLOW_XML } from './fixtures/documents';

const FLOW = FLOW_XML;

const titles = async (bridge: { calls(cmd: string): Promise<{ args: any }[]> }) =>
  (await bridge.calls('plugin:window|set_title')).map((c) => c.args);

test.describe('a new window', () => {
  test('shows an untitled, saved document and the versioned title', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await expect(page.locator('.status-path')).toHaveText('Untitled');
    await expect(page.locator('.status-indicator')).toHaveText('Saved');
    await expect(page.locator('.status-indicator')).toHaveClass(/saved/);
    expect(await titles(bridge)).toEqual([
      { label: 'main', value: 'VYR Studio' },
      { label: 'main', value: 'VYR Studio 0.3.2' }
    ]);
    expect(await savedXml(page, bridge)).toContain('<bpmn:process id="Process_1" name="Untitled Workflow" isExecutable="false">');
  });

  test('runs its start-up steps in order and listens on its own window', async ({ page, bridge }) => {
    await openEditor(page, bridge, { label: 'window-w0000000000000001' });
    const order = (await bridge.calls()).map((c) => c.cmd).filter((c) => !c.endsWith('set_title'));
    expect(order.slice(0, 2)).toEqual(['plugin:app|version', 'get_pending_file']);
    const own = (await bridge.listeners()).filter((l) => !l.event.startsWith('update:') && l.event !== 'menu:check-for-updates');
    expect(own).toEqual(
      [
        'file:open',
        'file:open-request',
        'menu:file-new',
        'menu:file-open',
        'menu:file-save',
        'menu:file-save-as',
        'menu:zoom-in',
        'menu:zoom-out',
        'menu:fit',
        'menu:toggle-panel'
      ].map((event) => ({ event, target: { kind: 'WebviewWindow', label: 'window-w0000000000000001' } }))
    );
  });

  test('without a version the title is the bare product name', async ({ page, bridge }) => {
    await openEditor(page, bridge, { responses: { 'plugin:app|version': { error: 'denied' } } });
    expect((await titles(bridge)).map((t) => t.value)).toEqual(['VYR Studio']);
  });

  test('serves the page frame: language, empty title, icon', async ({ page, bridge, request }) => {
    await openEditor(page, bridge);
    const html = await (await request.get('/index.html')).text();
    expect(html).toMatch(/^<!doctype html>\s*<html lang="en">/);
    expect(html).toContain('<meta charset="utf-8" />');
    expect(html).toContain('<meta name="viewport" content="width=device-width, initial-scale=1" />');
    expect(html).toContain('<title></title>');
    expect(html).toContain('<link rel="icon" href="/favicon.png" />');
    expect(html.slice(html.indexOf('<body>'))).toMatch(/^<body>\s*<script>[\s\S]*<\/script>\s*<\/body>/);
    expect(await page.title()).toBe('');
    const icon = await request.get('/favicon.png');
    const png = await icon.body();
    expect(png.readUInt32BE(16)).toBe(128); // IHDR width
    expect(png.readUInt32BE(20)).toBe(128); // IHDR height
    expect(png[25]).toBe(6); // colour type RGBA
  });

  test("preloads the editor page's module and style sheet in the page frame", async ({ page, bridge, request }) => {
    const requested = new Set<string>();
    page.on('request', (r) => requested.add(new URL(r.url()).pathname));
    await openEditor(page, bridge);
    const html = await (await request.get('/index.html')).text();
    // The files that draw the status bar are the page's own.
    const files = [...requested].filter((path) => /\.(js|css)$/.test(path));
    const texts = await Promise.all(files.map(async (path) => (await request.get(path)).text()));
    const own = files.filter((_, i) => texts[i].includes('status-bar'));
    expect(own.map((p) => p.split('.').at(-1)).sort()).toEqual(['css', 'js']);
    for (const path of own) expect(html).toContain(`<link href="${path}" rel=`);
  });
});

test.describe('the pending file', () => {
  test('is loaded and adopted', async ({ page, bridge }) => {
    await openEditor(page, bridge, {
      responses: { get_pending_file: { value: '/home/u/flow.vyr' } },
      files: { '/home/u/flow.vyr': FLOW }
    });
    await expect(page.locator('.status-path')).toHaveText('/home/u/flow.vyr');
    await expect(page.locator('.status-indicator')).toHaveText('Saved');
    await expect(page.locator('[data-element-id="T"]')).toBeVisible();
    expect((await titles(bridge)).at(-1)).toEqual({ label: 'main', value: 'VYR Studio 0.3.2 \u2014 flow.vyr' });
    expect((await bridge.calls('set_window_file')).map((c) => c.args)).toEqual([{ path: '/home/u/flow.vyr' }]);
    const stored = JSON.parse((await page.evaluate(() => localStorage.getItem('diagram-app-state')))!);
    expect(stored.recentFiles.map((f: { path: string; name: string }) => [f.path, f.name])).toEqual([
      ['/home/u/flow.vyr', 'flow.vyr']
    ]);
  });

  test.describe('that cannot be used leaves the window untitled and working', () => {
    for (const [name, files] of [
      ['unreadable', {}],
      ['not XML', { '/home/u/flow.vyr': 'not xml at all' }]
    ] as const) {
      test(name, async ({ page, bridge }) => {
        await openEditor(page, bridge, { responses: { get_pending_file: { value: '/home/u/flow.vyr' } }, files });
        await expect(page.locator('.status-path')).toHaveText('Untitled');
        await expect(page.locator('.status-indicator')).toHaveText('Saved');
        expect(await bridge.calls('set_window_file')).toEqual([]);
        expect((await titles(bridge)).at(-1)?.value).toBe('VYR Studio 0.3.2');
        // Menu commands still reach the page.
        await bridge.emit('menu:file-new');
        await expect.poll(async () => (await bridge.calls('open_new_window')).length).toBe(1);
      });
    }
  });

  test('named Untitled gives no file part in the title, the full path in the status bar', async ({ page, bridge }) => {
    await openEditor(page, bridge, {
      responses: { get_pending_file: { value: '/home/u/Untitled' } },
      files: { '/home/u/Untitled': FLOW }
    });
    await expect(page.locator('.status-path')).toHaveText('/home/u/Untitled');
    expect((await titles(bridge)).at(-1)?.value).toBe('VYR Studio 0.3.2');
  });

  test('a failing get_pending_file counts as none', async ({ page, bridge }) => {
    await openEditor(page, bridge, { responses: { get_pending_file: { error: 'no state' } } });
    await expect(page.locator('.status-path')).toHaveText('Untitled');
  });
});

test('an unknown address shows the error page with status and message', async ({ page, bridge }) => {
  await bridge.install({});
  await page.goto('/no/such/page');
  await expect(page.locator('h1')).toHaveText('404');
  await expect(page.locator('p')).toHaveText('Not Found');
});
