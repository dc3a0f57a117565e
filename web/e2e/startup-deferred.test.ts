import type { Page, Route } from '@playwright/test';
import { expect, test, type FakeBridge } from './fixtures';
import { READY, UPDATE_COMMANDS, callsOf } from './fixtures/updates';

// The panels, the guide, the help entries and the update dialogs load after the first paint, in
// scripts and style sheets that the page frame does not preload. These tests hold them back or
// fail them, to see what the page does while that code is missing.

const effects = (bridge: FakeBridge) => callsOf(bridge, [...UPDATE_COMMANDS, 'open_new_window']);

/** Routes the deferred code's requests to `handle` and opens the page without waiting for it. */
async function openWithDeferredCode(page: Page, bridge: FakeBridge, handle: (route: Route) => Promise<void>) {
  const frame = await (await page.request.get('/index.html')).text();
  const preloaded = new Set([...frame.matchAll(/href="([^"]+)"/g)].map((m) => m[1]));
  await page.route(/\/_app\/immutable\/.*\.(js|css)$/, (route) =>
    preloaded.has(new URL(route.request().url()).pathname) ? route.continue() : handle(route)
  );
  await bridge.install({ storage: { 'vyr-guide-seen': '1' } });
  await page.goto('/index.html', { waitUntil: 'commit' });
  await bridge.started(13);
}

test.describe('an event that arrives before the deferred code has loaded', () => {
  const rows: { name: string; events: [string, string?][]; calls: unknown[][]; shows?: string }[] = [
    { name: 'an update ready to install', events: [['update:ready', '0.4.0']], calls: [['plugin:dialog|ask', READY]] },
    {
      name: 'a failed start-up check, then an update',
      events: [
        ['update:error', 'offline'],
        ['update:ready', '0.4.0']
      ],
      calls: [
        ['plugin:dialog|message', { message: 'Failed to check for updates:\n\noffline', title: 'Update Error', kind: 'error' }],
        ['plugin:dialog|ask', READY]
      ]
    },
    {
      name: 'the menu check for updates',
      events: [['menu:check-for-updates']],
      calls: [
        ['check_for_updates', null],
        ['plugin:dialog|message', { message: 'VYR Studio is up to date.', title: 'No Updates Available', kind: 'info' }]
      ]
    },
    { name: 'the menu toggle of the side panel', events: [['menu:toggle-panel']], calls: [], shows: '.properties-panel' },
    { name: 'a menu file command', events: [['menu:file-new']], calls: [['open_new_window', { x: 130, y: 80 }]] }
  ];

  for (const row of rows) {
    test(`is acted on once that code is there: ${row.name}`, async ({ page, bridge }) => {
      let release!: () => void;
      const loaded = new Promise<void>((go) => (release = go));
      await openWithDeferredCode(page, bridge, async (route) => {
        await loaded;
        await route.continue();
      });
      for (const [event, payload] of row.events) await bridge.emit(event, payload ?? '');
      if (row.shows) await expect(page.locator(row.shows)).toHaveCount(0);
      release();
      if (row.shows) await expect(page.locator(row.shows)).toBeVisible();
      await expect.poll(() => effects(bridge)).toEqual(row.calls);
      // Once only.
      await page.waitForTimeout(300);
      expect(await effects(bridge)).toEqual(row.calls);
    });
  }
});

test('deferred code that fails to load is logged; its place stays empty and the page works', async ({
  page,
  bridge
}) => {
  const logged: string[] = [];
  page.on('console', (m) => m.type() === 'error' && logged.push(m.text()));
  await openWithDeferredCode(page, bridge, (route) => route.abort());
  await expect.poll(() => logged.filter((t) => t.includes('dynamically imported module')).length).toBeGreaterThan(0);
  await bridge.emit('menu:toggle-panel');
  await bridge.emit('update:ready', '0.4.0');
  await bridge.emit('menu:file-new');
  await expect.poll(() => effects(bridge)).toEqual([['open_new_window', { x: 130, y: 80 }]]);
  await expect(page.locator('.properties-panel')).toHaveCount(0);
  await expect(page.locator('.activity-bar')).toBeVisible();
});
