import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';
import {
  openWithPanel,
  savedXml,
  select,
  selectCanvas,
  settle,
  startTag,
  undo
} from './panels-kit';

const rows = (page: Page) => page.locator('.prop-row');

/** The `vyr:properties` blocks of a task in a saved document. */
function propertyLists(xml: string, taskId: string): string[] {
  const task = xml.match(new RegExp(`<bpmn:task id="${taskId}"[\\s\\S]*?</bpmn:task>`));
  return task ? (task[0].match(/<vyr:properties>[\s\S]*?<\/vyr:properties>/g) ?? []) : [];
}
const properties = (list: string) =>
  [...list.matchAll(/<vyr:property name="([^"]*)" type="([^"]*)" \/>/g)].map((m) => [m[1], m[2]]);

test.describe('the workflow form', () => {
  test('a new document shows its name, version 1.0 and an empty description', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge, { xml: '' });
    await selectCanvas(page);
    await expect(page.getByLabel('Name')).toHaveValue('Untitled Workflow');
    await expect(page.getByLabel('Version')).toHaveValue('1.0');
    await expect(page.getByLabel('Description')).toHaveValue('');
  });

  test('a write names the process and the definitions and fills the metadata', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge, { xml: '' });
    await selectCanvas(page);
    await page.getByLabel('Name').fill('Onboarding');
    await settle(page);
    await expect(page.locator('.status-indicator')).toHaveText('Unsaved changes');
    const xml = await savedXml(page, bridge);
    expect(startTag(xml, 'Definitions_1')).toContain('name="Onboarding"');
    expect(startTag(xml, 'Process_1')).toContain('name="Onboarding"');
    const meta = xml.match(/<vyr:workflowMeta [^>]*\/>/)![0];
    expect(meta).toContain('description=""');
    expect(meta).toContain('version="1.0"');
    // The other metadata of the new document stays as it was.
    expect(meta).toContain('defaultModel="gpt-4o"');
  });

  test('a document without metadata gets an entry at the first write', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await selectCanvas(page);
    await expect(page.getByLabel('Version')).toHaveValue('1.0');
    await page.getByLabel('Description').fill('Everything at once');
    await settle(page);
    const xml = await savedXml(page, bridge);
    expect(xml).toMatch(
      /<bpmn:process id="Process_1" name="Everything" isExecutable="false">\s*<bpmn:extensionElements>\s*<vyr:workflowMeta description="Everything at once" version="1.0" \/>/
    );
  });

  test('a stored empty version stays empty', async ({ page, bridge }) => {
    const xml = `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:vyr="https://vyr.studio/schema/vyr/1.0" id="D">
  <bpmn:process id="P" name="Kept"><bpmn:extensionElements><vyr:workflowMeta version="" description="d" /></bpmn:extensionElements></bpmn:process>
  <bpmndi:BPMNDiagram id="BPMNDiagram_1"><bpmndi:BPMNPlane id="BPMNPlane_1" bpmnElement="P" /></bpmndi:BPMNDiagram>
</bpmn:definitions>`;
    await openWithPanel(page, bridge, { xml });
    await selectCanvas(page);
    await expect(page.getByLabel('Name')).toHaveValue('Kept');
    await expect(page.getByLabel('Version')).toHaveValue('');
    await expect(page.getByLabel('Description')).toHaveValue('d');
  });
});

test.describe('the model form', () => {
  test('shows the stored rows with their types and the row controls', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Model');
    await expect(page.locator('.props-header')).toHaveText('Properties');
    await expect(rows(page)).toHaveCount(2);
    await expect(rows(page).nth(0).locator('.prop-name')).toHaveValue('id');
    await expect(rows(page).nth(0).locator('.prop-type')).toHaveValue('int');
    await expect(rows(page).nth(1).locator('.prop-type')).toHaveValue('list');
    const row = rows(page).first();
    await expect(row.locator('.prop-name')).toHaveAttribute('placeholder', 'name');
    await expect(row.locator('.prop-name')).toHaveAttribute('spellcheck', 'false');
    expect(await row.locator('.prop-type option').allTextContents()).toEqual([
      'str', 'int', 'float', 'bool', 'date', 'datetime', 'list', 'dict'
    ]);
    await expect(row.locator('.prop-remove')).toHaveText('×');
    await expect(row.locator('.prop-remove')).toHaveAttribute('title', 'Remove');
    await expect(page.locator('.prop-add button')).toHaveText('+ Add Property');
  });

  test('row edits are written at once as one list after the other entries', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Model');
    await page.locator('.prop-add button').click();
    let lists = propertyLists(await savedXml(page, bridge), 'Task_Model');
    expect(lists).toHaveLength(1);
    expect(properties(lists[0])).toEqual([['id', 'int'], ['tags', 'list'], ['', 'str']]);

    await rows(page).nth(2).locator('.prop-name').pressSequentially('at');
    await rows(page).nth(2).locator('.prop-type').selectOption('datetime');
    await rows(page).nth(0).locator('.prop-remove').click();
    lists = propertyLists(await savedXml(page, bridge), 'Task_Model');
    expect(properties(lists[0])).toEqual([['tags', 'list'], ['at', 'datetime']]);

    // One command per action: undo the removal, the type, then the second keystroke.
    await undo(page);
    await undo(page);
    await undo(page);
    lists = propertyLists(await savedXml(page, bridge), 'Task_Model');
    expect(properties(lists[0])).toEqual([['id', 'int'], ['tags', 'list'], ['a', 'str']]);
    // The form shows what the undos left, so the next edit builds on it.
    await expect(rows(page)).toHaveCount(3);
    await expect(rows(page).nth(2).locator('.prop-name')).toHaveValue('a');
    await expect(rows(page).nth(2).locator('.prop-type')).toHaveValue('str');
  });

  test('removing the last row leaves no list; adding to a bare task makes one, undone in one step', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Model');
    await rows(page).nth(1).locator('.prop-remove').click();
    await rows(page).nth(0).locator('.prop-remove').click();
    await expect(rows(page)).toHaveCount(0);
    expect(propertyLists(await savedXml(page, bridge), 'Task_Model')).toEqual([]);

    await select(page, 'Task_Plain');
    await page.locator('.type-select').selectOption('model');
    await page.locator('.prop-add button').click();
    let xml = await savedXml(page, bridge);
    expect(properties(propertyLists(xml, 'Task_Plain')[0])).toEqual([['', 'str']]);
    await undo(page);
    xml = await savedXml(page, bridge);
    expect(propertyLists(xml, 'Task_Plain')).toEqual([]);
    expect(startTag(xml, 'Task_Plain')).toContain('vyr:stepType="model"');
  });

  test('name and description go through the debounce, the description null when empty', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Model');
    await page.getByLabel('Name').fill('Account');
    await page.getByLabel('Description').fill('');
    await settle(page);
    expect(startTag(await savedXml(page, bridge), 'Task_Model')).toBe(
      '<bpmn:task id="Task_Model" name="Account" vyr:stepType="model">'
    );
  });

  test('a stored type outside the list shows no choice and is written back unchanged', async ({
    page,
    bridge
  }) => {
    const xml = `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:vyr="https://vyr.studio/schema/vyr/1.0" id="D">
  <bpmn:process id="P"><bpmn:task id="Task_Odd" vyr:stepType="model"><bpmn:extensionElements>
    <vyr:properties><vyr:property name="key" type="uuid" /></vyr:properties>
  </bpmn:extensionElements></bpmn:task></bpmn:process>
  <bpmndi:BPMNDiagram id="BPMNDiagram_1"><bpmndi:BPMNPlane id="BPMNPlane_1" bpmnElement="P">
    <bpmndi:BPMNShape id="Task_Odd_di" bpmnElement="Task_Odd"><dc:Bounds x="200" y="200" width="100" height="80" /></bpmndi:BPMNShape>
  </bpmndi:BPMNPlane></bpmndi:BPMNDiagram>
</bpmn:definitions>`;
    await openWithPanel(page, bridge, { xml });
    await select(page, 'Task_Odd');
    const type = rows(page).first().locator('.prop-type');
    expect(await type.evaluate((s: HTMLSelectElement) => s.selectedIndex)).toBe(-1);
    await rows(page).first().locator('.prop-name').press('End');
    await rows(page).first().locator('.prop-name').pressSequentially('s');
    const lists = propertyLists(await savedXml(page, bridge), 'Task_Odd');
    expect(properties(lists[0])).toEqual([['keys', 'uuid']]);
  });
});
