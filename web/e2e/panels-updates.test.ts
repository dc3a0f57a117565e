import type { Page } from '@playwright/test';
import { expect, test, type FakeBridge } from './fixtures';
import { openWithPanel } from './panels-kit';
import { READY, UPDATE_COMMANDS, callsOf } from './fixtures/updates';

const updateCalls = (bridge: FakeBridge) => callsOf(bridge, UPDATE_COMMANDS);

async function waitForCalls(page: Page, bridge: FakeBridge, count: number) {
  await expect.poll(async () => (await updateCalls(bridge)).length).toBeGreaterThanOrEqual(count);
  // Nothing further follows.
  await page.waitForTimeout(200);
}

test.describe('the update dialogs', () => {
  test('listen for the update events from anyone and the menu check on this window', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge, { xml: '' });
    const listeners = await bridge.listeners();
    expect(listeners.filter((l) => l.event.startsWith('update:') || l.event === 'menu:check-for-updates')).toEqual([
      { event: 'update:ready', target: { kind: 'Any' } },
      { event: 'update:error', target: { kind: 'Any' } },
      { event: 'menu:check-for-updates', target: { kind: 'WebviewWindow', label: 'main' } }
    ]);
  });

  test('"Later" on the Relaunch question installs nothing', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { xml: '' });
    await bridge.emit('update:ready', '0.4.0');
    await waitForCalls(page, bridge, 1);
    expect(await updateCalls(bridge)).toEqual([['plugin:dialog|ask', READY]]);
  });

  test('"Relaunch" installs, and a failed install shows its error', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, {
      xml: '',
      responses: {
        'plugin:dialog|ask': { value: true },
        install_update: { error: 'No downloaded update is pending. Try checking for updates again.' }
      }
    });
    await bridge.emit('update:ready', '0.4.0');
    await waitForCalls(page, bridge, 3);
    expect(await updateCalls(bridge)).toEqual([
      ['plugin:dialog|ask', READY],
      ['install_update', null],
      [
        'plugin:dialog|message',
        {
          message: 'Failed to install update:\n\nNo downloaded update is pending. Try checking for updates again.',
          title: 'Update Error',
          kind: 'error'
        }
      ]
    ]);
  });

  test('a failed start-up check shows the check-failure message', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { xml: '' });
    await bridge.emit('update:error', 'Could not fetch a valid release JSON from the remote');
    await waitForCalls(page, bridge, 1);
    expect(await updateCalls(bridge)).toEqual([
      [
        'plugin:dialog|message',
        {
          message: 'Failed to check for updates:\n\nCould not fetch a valid release JSON from the remote',
          title: 'Update Error',
          kind: 'error'
        }
      ]
    ]);
  });

  test('the manual check with nothing found says so', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { xml: '' });
    await bridge.emit('menu:check-for-updates', '');
    await waitForCalls(page, bridge, 2);
    expect(await updateCalls(bridge)).toEqual([
      ['check_for_updates', null],
      ['plugin:dialog|message', { message: 'VYR Studio is up to date.', title: 'No Updates Available', kind: 'info' }]
    ]);
  });

  test('the manual check of another window runs nothing here', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { xml: '' });
    await bridge.emit('menu:check-for-updates', '', 'window-w0000000000000001');
    await page.waitForTimeout(300);
    expect(await updateCalls(bridge)).toEqual([]);
  });

  test('a failed manual check shows the check-failure message', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { xml: '', responses: { check_for_updates: { error: 'network down' } } });
    await bridge.emit('menu:check-for-updates', '');
    await waitForCalls(page, bridge, 2);
    expect((await updateCalls(bridge))[1]).toEqual([
      'plugin:dialog|message',
      { message: 'Failed to check for updates:\n\nnetwork down', title: 'Update Error', kind: 'error' }
    ]);
  });

  test('a manual check that finds an update asks once, though its announcement follows', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge, { xml: '', responses: { check_for_updates: { value: '0.4.0' } } });
    await bridge.emit('menu:check-for-updates', '');
    await waitForCalls(page, bridge, 2);
    await bridge.emit('update:ready', '0.4.0');
    await page.waitForTimeout(300);
    expect(await updateCalls(bridge)).toEqual([
      ['check_for_updates', null],
      ['plugin:dialog|ask', READY]
    ]);
  });
});
