import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';
import { helpEntries } from '../src/lib/panels/help/helpEntries';
import { openWithPanel, select, selectCanvas } from './panels-kit';

const panel = (page: Page) => page.locator('.help-panel');

/** Everything the entry view shows, in order. */
async function shownEntry(page: Page) {
  const view = panel(page).locator('.help-content');
  return {
    icon: await view.locator('.type-icon').textContent(),
    title: await view.locator('.type-name').textContent(),
    description: await view.locator('.type-description').textContent(),
    fields: await view.locator('.field-item').evaluateAll((items) =>
      items.map((item) => ({
        label: item.querySelector('.field-name')!.textContent,
        description: item.querySelector('.field-desc')!.textContent
      }))
    )
  };
}

// Element on the canvas and the entry its help shows.
const keys: [string, string][] = [
  ['Task_Plain', 'step'],
  ['Task_Tool', 'tool'],
  ['Task_Model', 'model'],
  ['Task_Rule', 'rule'],
  ['Task_Odd', 'step'],
  ['Sub_1', 'group'],
  ['Flow_1', 'connection'],
  ['Start_None', 'start-none'],
  ['Start_Message', 'start-message'],
  ['Start_Timer', 'start-timer'],
  ['Start_Conditional', 'start-conditional'],
  ['Start_Signal', 'start-signal'],
  ['End_Message', 'end'],
  ['Throw_None', 'intermediate-none'],
  ['Throw_Message', 'intermediate-message-throw'],
  ['Throw_Signal', 'intermediate-signal-throw'],
  ['Catch_Message', 'intermediate-message-catch'],
  ['Catch_Timer', 'intermediate-timer'],
  ['Catch_Signal', 'intermediate-signal-catch'],
  ['Catch_Conditional', 'intermediate-none'],
  ['Note_1', 'annotation'],
  ['Assoc_1', 'association'],
  ['Start_None_label', 'label'],
  ['Store_1', 'datastore'],
  ['Out_1', 'dataoutput'],
  ['Group_1', 'groupcategory'],
  ['Gateway_X', 'exclusive-gateway'],
  ['Gateway_P', 'parallel-gateway']
];

test.describe('the help panel', () => {
  test('shows the whole entry for every kind of element', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { panel: 'library' });
    await expect(panel(page).locator('.panel-title')).toHaveText('Help');
    for (const [id, key] of keys) {
      await select(page, id);
      const entry = helpEntries[key];
      await expect(panel(page).locator('.type-description'), id).toHaveText(entry.description);
      expect(await shownEntry(page), id).toEqual(entry);
      await expect(panel(page).locator('.fields-section')).toHaveCount(entry.fields.length ? 1 : 0);
    }
    await selectCanvas(page);
    expect(await shownEntry(page)).toEqual(helpEntries.workflow);
    await expect(panel(page).locator('.fields-label')).toHaveText('Form fields');
  });

  test('shows the empty state for kinds it does not document', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { panel: 'library' });
    for (const id of ['UserTask_1', 'Gateway_I', 'In_1']) {
      await select(page, id);
      await expect(panel(page).locator('.empty-title'), id).toHaveText('No element selected');
    }
    await expect(panel(page).locator('.empty-icon')).toHaveText('?');
    await expect(panel(page).locator('.empty-sub')).toHaveText(
      'Select an element on the canvas to see its documentation here.'
    );
    await expect(panel(page).locator('.help-content')).toHaveCount(0);
  });

  test('a long entry wraps inside the 300 px panel and its body scrolls', async ({ page, bridge }) => {
    await page.setViewportSize({ width: 1280, height: 360 });
    await openWithPanel(page, bridge, { panel: 'library' });
    await select(page, 'Start_Timer');
    const box = (await panel(page).boundingBox())!;
    expect(box.width).toBe(300);
    const body = panel(page).locator('.panel-body');
    const [scrollWidth, clientWidth, scrollHeight, clientHeight] = await body.evaluate((b) => [
      b.scrollWidth,
      b.clientWidth,
      b.scrollHeight,
      b.clientHeight
    ]);
    expect(scrollWidth).toBeLessThanOrEqual(clientWidth);
    expect(scrollHeight).toBeGreaterThan(clientHeight);
    await expect(body).toHaveCSS('overflow-y', 'auto');
  });
});
