// A form write still pending when the selection or the document changes: it belongs to the
// form it was typed into, whatever the panel shows by the time it runs.
import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';
import { elementOnCanvas, openWithPanel, savedXml, select, selectCanvas, settle, startTag } from './panels-kit';

const status = (page: Page) => page.locator('.status-indicator');

const PLAIN_TASK = '<bpmn:task id="Task_Plain" name="Plain" vyr:notes="plain notes" />';
const TYPED_TASK = '<bpmn:task id="Task_Plain" name="Typed" vyr:notes="plain notes" />';

type Row = {
  row: string;
  typedIn: string;
  /** Selects what the panel shows next, within the debounce. */
  then: (page: Page) => Promise<void>;
  /** Start tags of the saved document, by element id. */
  saved: Record<string, string>;
};

const rows: Row[] = [
  {
    row: 'task → the empty canvas',
    typedIn: 'Task_Plain',
    then: selectCanvas,
    saved: { Task_Plain: TYPED_TASK, Process_1: '<bpmn:process id="Process_1" name="Everything" isExecutable="false">' }
  },
  {
    row: 'task → a model task',
    typedIn: 'Task_Plain',
    then: (page) => select(page, 'Task_Model'),
    saved: { Task_Plain: TYPED_TASK, Task_Model: '<bpmn:task id="Task_Model" name="User" vyr:stepType="model">' }
  },
  {
    row: 'task → a task with no form',
    typedIn: 'Task_Plain',
    then: (page) => select(page, 'UserTask_1'),
    saved: { Task_Plain: TYPED_TASK, UserTask_1: '<bpmn:userTask id="UserTask_1" name="Review" />' }
  },
  {
    row: 'task → an association',
    typedIn: 'Task_Plain',
    then: (page) => select(page, 'Assoc_1'),
    saved: {
      Task_Plain: TYPED_TASK,
      Assoc_1: '<bpmn:association id="Assoc_1" sourceRef="Note_1" targetRef="Task_Writer" />'
    }
  },
  {
    row: 'intermediate throw event without description → a plain task',
    typedIn: 'Throw_None',
    then: (page) => select(page, 'Task_Plain'),
    saved: { Throw_None: '<bpmn:intermediateThrowEvent id="Throw_None" name="Typed" />', Task_Plain: PLAIN_TASK }
  },
  {
    row: 'group → a plain task',
    typedIn: 'Group_1',
    then: (page) => select(page, 'Task_Plain'),
    saved: {
      Group_1: '<bpmn:group id="Group_1" categoryValueRef="CategoryValue_1" notes="grouped" />',
      CategoryValue_1: '<bpmn:categoryValue id="CategoryValue_1" value="Typed" />',
      Task_Plain: PLAIN_TASK
    }
  }
];

test.describe('a pending form write', () => {
  for (const { row, typedIn, then, saved } of rows) {
    test(`lands with its own form: ${row}`, async ({ page, bridge }) => {
      const errors: string[] = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await openWithPanel(page, bridge);
      await select(page, typedIn);
      await page.getByLabel('Name').fill('Typed');
      await then(page);
      await settle(page);
      await expect(status(page)).toHaveText('Unsaved changes');
      const xml = await savedXml(page, bridge);
      for (const [id, tag] of Object.entries(saved)) expect(startTag(xml, id), id).toBe(tag);
      expect(errors).toEqual([]);
    });
  }

  const loaded = (processId: string) => `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" id="Definitions_L">
  <bpmn:process id="${processId}" name="Loaded">
    <bpmn:task id="T" name="t" />
  </bpmn:process>
  <bpmndi:BPMNDiagram id="Dg">
    <bpmndi:BPMNPlane id="Pl" bpmnElement="${processId}">
      <bpmndi:BPMNShape id="T_di" bpmnElement="T"><dc:Bounds x="100" y="100" width="100" height="80" /></bpmndi:BPMNShape>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn:definitions>`;

  for (const processId of ['Process_1', 'Process_9']) {
    test(`of the workflow form leaves a document loaded meanwhile alone (its process ${processId})`, async ({
      page,
      bridge
    }) => {
      await openWithPanel(page, bridge, { xml: '' });
      const path = '/home/u/loaded.vyr';
      await page.evaluate(([p, text]) => ((window as any).__fake.files[p] = text), [path, loaded(processId)]);
      await selectCanvas(page);
      await page.getByLabel('Name').fill('Typed');
      await bridge.emit('file:open', path);
      await expect(page.locator('.status-path')).toHaveText(path);
      await expect(elementOnCanvas(page, 'T')).toHaveCount(1);
      await settle(page);
      await expect(status(page)).toHaveText('Saved');
      const xml = await savedXml(page, bridge);
      expect(startTag(xml, 'Definitions_L')).not.toContain(' name=');
      expect(startTag(xml, processId)).toBe(`<bpmn:process id="${processId}" name="Loaded">`);
      expect(xml).not.toContain('workflowMeta');
    });
  }
});
