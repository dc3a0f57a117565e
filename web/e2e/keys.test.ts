import { expect, test } from './fixtures';
import { canvasScale, canvasSurface, dropFromPalette, mod, openEditor } from './fixtures/page';
import type { Page } from '@playwright/test';

const startEvents = (page: Page) => page.locator('.djs-shape[data-element-id^="Event_"]');
const storedPanel = (page: Page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('diagram-app-state') ?? '{}').activePanel);

/** Dispatches one keydown on the body; returns whether its default action was prevented. */
// Only the modifier flags: the rest of KeyboardEventInit (its `view`) cannot cross into the page.
type Modifiers = Pick<KeyboardEventInit, 'altKey' | 'ctrlKey' | 'metaKey' | 'shiftKey'>;

function keydown(page: Page, key: string, init: Modifiers = {}) {
  return page.evaluate(
    ([k, i]) => {
      const event = new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ctrlKey: true, ...i });
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    },
    [key, init] as const
  );
}

test.describe('window keys', () => {
  test('zoom keys take one step each and mod+0 fits', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    expect(await keydown(page, '=')).toBe(true);
    expect(await canvasScale(page)).toBeCloseTo(1.1616, 3);
    await keydown(page, '0');
    expect(await canvasScale(page)).toBeCloseTo(1, 5);
    await keydown(page, '-');
    expect(await canvasScale(page)).toBeCloseTo(0.8609, 3);
  });

  test('panel keys toggle the stored panel', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await keydown(page, '\\');
    expect(await storedPanel(page)).toBe('properties');
    await keydown(page, 'L', { shiftKey: true });
    expect(await storedPanel(page)).toBe('library');
    await keydown(page, 'L', { shiftKey: true });
    expect(await storedPanel(page)).toBeNull();
  });

  test('file keys run New, Open, Save and Save As', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await keydown(page, 'n', { ctrlKey: false, metaKey: true });
    await expect.poll(() => bridge.count('open_new_window')).toBe(1);
    await keydown(page, 'o');
    await expect.poll(() => bridge.count('plugin:dialog|open')).toBe(1);
    await keydown(page, 's');
    await expect.poll(() => bridge.count('plugin:dialog|save')).toBe(1);
    await keydown(page, 'S', { shiftKey: true });
    await expect.poll(() => bridge.count('plugin:dialog|save')).toBe(2);
  });

  test('presses outside the table are left alone', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    for (const [key, init] of [
      ['S', {}],
      ['l', {}],
      ['l', { shiftKey: true }],
      ['s', { ctrlKey: false }]
    ] as const) {
      expect(await keydown(page, key, init)).toBe(false);
    }
    await page.waitForTimeout(100);
    expect(await bridge.calls('plugin:dialog|save')).toEqual([]);
    expect(await storedPanel(page)).toBeUndefined();
  });

  test('Caps Lock Z redoes', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await dropFromPalette(page, 'Start event', 400, 300);
    await keydown(page, 'z');
    await expect(startEvents(page)).toHaveCount(0);
    await keydown(page, 'Z');
    await expect(startEvents(page)).toHaveCount(1);
  });
});

test.describe('with the canvas focused, each press has exactly one effect', () => {
  test('mod+z undoes one change, mod+Shift+z redoes one', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await dropFromPalette(page, 'Start event', 400, 300);
    await dropFromPalette(page, 'Start event', 600, 300);
    await expect(startEvents(page)).toHaveCount(2);
    await canvasSurface(page).click({ position: { x: 700, y: 600 } });
    await page.keyboard.press(`${mod}+z`);
    await expect(startEvents(page)).toHaveCount(1);
    await page.keyboard.press(`${mod}+z`);
    await expect(startEvents(page)).toHaveCount(0);
    await page.keyboard.press(`${mod}+Shift+z`);
    await expect(startEvents(page)).toHaveCount(1);
  });

  test('mod+= zooms one step, mod+0 ends fitted', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await canvasSurface(page).click({ position: { x: 700, y: 600 } });
    await page.keyboard.press(`${mod}+=`);
    expect(await canvasScale(page)).toBeCloseTo(1.1616, 3);
    await page.keyboard.press(`${mod}+-`);
    await page.keyboard.press(`${mod}+-`);
    expect(await canvasScale(page)).toBeCloseTo(0.8609, 3);
    await page.keyboard.press(`${mod}+0`);
    expect(await canvasScale(page)).toBeCloseTo(1, 5);
  });
});

test('mod+z in a text field undoes the last diagram change, not the typing', async ({ page, bridge }) => {
  await openEditor(page, bridge);
  await dropFromPalette(page, 'Start event', 400, 300);
  await page.evaluate(() => {
    const input = document.createElement('input');
    input.id = 'probe';
    document.body.append(input);
  });
  await page.locator('#probe').fill('typed');
  await page.locator('#probe').press(`${mod}+z`);
  await expect(startEvents(page)).toHaveCount(0);
  await expect(page.locator('#probe')).toHaveValue('typed');
});
