// A form write still pending when the selection or the document changes: it belongs to the
// form it was typed into, whatever the panel shows by the time it runs. An undo or redo, a save
// and a copy commit it first.
import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';
import { EVERYTHING_PATH, elementOnCanvas, mod, openWithPanel, savedXml, select, selectCanvas, settle, startTag } from './panels-kit';
import { dropFromAiBar, writtenOnKeys } from './fixtures/page';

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

// Task A (or the workflow) and then task B (a tool) drawn, A's name typed and the keys pressed
// before the form's write is due: the write is the latest change, so the history starts with it.
test.describe('an undo or redo while a form write waits', () => {
  const z = `${mod}+z`;
  const Z = `${mod}+Shift+z`;

  type Target = { drop: string | null; placeholder: string; before: string; tag: RegExp };
  const ruleTask: Target = { drop: 'Rule', placeholder: 'Rule name', before: '', tag: /<bpmn:task [^>]*stepType="rule"[^>]*>/ };
  const modelTask: Target = { drop: 'Model', placeholder: 'Model name', before: '', tag: /<bpmn:task [^>]*stepType="model"[^>]*>/ };
  const workflow: Target = { drop: null, placeholder: 'Workflow name', before: 'Untitled Workflow', tag: /<bpmn:process [^>]*>/ };

  const rows: { a: Target; keys: string[]; then: string; typed: boolean; toolKept: boolean }[] = [
    { a: ruleTask, keys: [z], then: 'the typing is undone, B stays', typed: false, toolKept: true },
    { a: ruleTask, keys: [z, Z], then: 'the typing comes back', typed: true, toolKept: true },
    { a: ruleTask, keys: [z, z], then: 'the second undo takes B', typed: false, toolKept: false },
    { a: ruleTask, keys: [z, z, Z, Z], then: 'both come back', typed: true, toolKept: true },
    { a: modelTask, keys: [z], then: 'the model form: the typing is undone, B stays', typed: false, toolKept: true },
    { a: workflow, keys: [z, Z], then: 'the workflow form: the typing comes back, B stays', typed: true, toolKept: true }
  ];

  for (const { a, keys, then, typed, toolKept } of rows) {
    test(`${keys.join(', ')}: ${then}`, async ({ page, bridge }) => {
      await openWithPanel(page, bridge, { xml: '' });
      if (a.drop) await dropFromAiBar(page, a.drop, 400, 300);
      await dropFromAiBar(page, 'Tool', 650, 300);
      const field = page.getByLabel('Name');
      // The toolkit swallows a click that follows a drop too closely.
      await expect(async () => {
        if (a.drop) await page.locator('.djs-shape', { has: page.locator('[data-vyr-label]', { hasText: a.drop }) }).click();
        else await selectCanvas(page);
        await expect(field).toHaveAttribute('placeholder', a.placeholder, { timeout: 100 });
      }).toPass();
      await field.fill('Typed');
      for (const key of keys) await field.press(key);
      await settle(page);
      const name = typed ? 'Typed' : a.before;
      await expect(field).toHaveValue(name);
      const xml = await savedXml(page, bridge);
      const tag = xml.match(a.tag)?.[0] ?? '';
      expect(tag).not.toBe('');
      if (name) expect(tag).toContain(` name="${name}"`);
      else expect(tag).not.toContain(' name=');
      expect(/<bpmn:task [^>]*stepType="tool"/.test(xml)).toBe(toolKept);
    });
  }
});

// A name typed and the document saved or copied before the form's write is due: the text taken
// holds the typing, and the write does not mark the saved document changed afterwards.
test.describe('a save or copy while a form write waits', () => {
  test.use({ permissions: ['clipboard-read', 'clipboard-write'] });

  const rows: { row: string; take: (page: Page, bridge: Parameters<typeof openWithPanel>[1]) => Promise<string>; status: string }[] = [
    {
      row: 'Save',
      take: (page, bridge) => writtenOnKeys(page, bridge, `${mod}+s`, EVERYTHING_PATH),
      status: 'Saved'
    },
    {
      row: 'Copy to LLM',
      take: async (page) => {
        await page.getByTestId('copy-to-llm').click();
        await expect(page.getByTestId('copy-to-llm')).toHaveText('Copied!');
        return page.evaluate(() => navigator.clipboard.readText());
      },
      status: 'Unsaved changes'
    }
  ];

  for (const { row, take, status: shown } of rows) {
    test(`${row} takes the typing`, async ({ page, bridge }) => {
      await openWithPanel(page, bridge);
      await select(page, 'Task_Plain');
      await page.getByLabel('Name').fill('Typed');
      const xml = await take(page, bridge);
      expect(startTag(xml, 'Task_Plain')).toBe(TYPED_TASK);
      await settle(page);
      await expect(status(page)).toHaveText(shown);
    });
  }
});
