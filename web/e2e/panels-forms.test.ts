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

type Field = [label: string, control: string, placeholder: string];

/** The form's fields in order: label, control ("input", "textarea 6", "textarea 8 mono"). */
async function fieldsOf(page: Page): Promise<Field[]> {
  return page.locator('.properties-panel .panel-body .field').evaluateAll((fields) =>
    fields.map((field) => {
      const label = field.querySelector('label')!;
      const control = field.querySelector('input, textarea') as HTMLInputElement | HTMLTextAreaElement;
      let kind = control.tagName.toLowerCase();
      if (control instanceof HTMLTextAreaElement) {
        kind += ` ${control.rows}`;
        if (control.classList.contains('monospace')) kind += ' mono';
      }
      if (label.htmlFor !== control.id || control.id !== label.textContent) kind += ' unlabelled';
      return [label.textContent ?? '', kind, control.placeholder] as Field;
    })
  );
}

const name = (placeholder: string): Field => ['Name', 'input', placeholder];
const desc = (rows: number, placeholder: string): Field => ['Description', `textarea ${rows}`, placeholder];

const taskForms: [string, Field[]][] = [
  ['', [name('Step name'), desc(6, 'What should this step do? The AI will interpret this to execute it.')]],
  ['context', [name('Context name'), desc(6, 'What context does this provide? The AI will treat this as grounding for downstream steps.')]],
  ['tool', [
    name('Tool name'),
    desc(6, 'What does this tool do and what does it return? The AI will use this to invoke it.'),
    ['Code', 'textarea 8 mono', 'Paste or write the implementation code for this tool…']
  ]],
  ['persona', [name('Persona name'), desc(6, "Describe this persona's role, tone, and behaviour. The AI will adopt this identity when executing steps associated with it.")]],
  ['skill', [name('Skill name'), desc(6, 'What does this skill do? The AI will invoke it when the context matches.')]],
  ['dependency', [name('Dependency name'), desc(6, 'What is this dependency and how is it used? The AI will reference this during execution.')]],
  ['test', [name('Test name'), desc(6, 'What should pass at this step? The AI will use this to verify the result.')]],
  ['rule', [name('Rule name'), desc(6, 'What constraint applies here? The AI will enforce this when generating outputs.')]],
  ['story', [name('Story name'), desc(6, 'What outcome is needed? The AI will use this to implement it.')]],
  ['issue', [name('Issue name'), desc(6, 'What problem needs to be resolved? The AI will use this to address it.')]],
  ['model', [name('Model name'), desc(4, 'What data structure does this represent? The AI will use this to shape inputs and outputs.')]]
];

const START = name('Start event name');
const MID = name('Intermediate event name');
const trigger = (label: string, placeholder: string): Field => [label, 'input', placeholder];
const GROUP_TEXT = 'What is the purpose of this group? The AI will use this to relate the steps within it.';

const elementForms: [string, Field[]][] = [
  ['Start_None', [START, desc(4, 'What triggers this workflow? Describe the initiating condition or entry point.')]],
  ['Start_Message', [START, trigger('Message', 'e.g. order.received'), desc(4, 'What message triggers this workflow? Describe the message source and its expected payload.')]],
  ['Start_Timer', [START, trigger('Timer', 'e.g. R/PT1H or 2026-01-01T09:00:00Z'), desc(4, 'When should this workflow start? Describe the schedule, interval, or deadline.')]],
  ['Start_Conditional', [START, trigger('Condition', 'e.g. queue.length > 0'), desc(4, 'What condition must become true to start this workflow? Describe the expression and its context.')]],
  ['Start_Signal', [START, trigger('Signal', 'e.g. workflow.resume'), desc(4, 'What signal starts this workflow? Describe who broadcasts it and under what circumstances.')]],
  ['Throw_None', [MID, desc(4, 'What does this intermediate event signify? Describe the state transition or milestone it marks.')]],
  ['Catch_Conditional', [MID, desc(4, 'What does this intermediate event signify? Describe the state transition or milestone it marks.')]],
  ['Catch_Message', [MID, trigger('Message', 'e.g. order.confirmed'), desc(4, 'What message is this event waiting to receive? Describe the source and expected payload.')]],
  ['Throw_Message', [MID, trigger('Message', 'e.g. notification.send'), desc(4, 'What message is this event sending? Describe the target and the content being dispatched.')]],
  ['Catch_Timer', [MID, trigger('Timer', 'e.g. PT30M or 2026-06-01T09:00:00Z'), desc(4, 'How long does the workflow pause here? Describe the delay, deadline, or schedule.')]],
  ['Catch_Signal', [MID, trigger('Signal', 'e.g. pipeline.complete'), desc(4, 'What signal is this event waiting for? Describe who broadcasts it and what it indicates.')]],
  ['Throw_Signal', [MID, trigger('Signal', 'e.g. workflow.notify'), desc(4, 'What signal is this event broadcasting? Describe who should receive it and what action it triggers.')]],
  ['Gateway_X', [name('Decision name'), desc(4, 'What condition determines which path is taken? The AI will evaluate this to route execution.')]],
  ['Gateway_P', [name('Parallel gateway name'), desc(4, 'What parallel branches does this gateway split into, or synchronise? The AI will use this to coordinate concurrent execution.')]],
  ['Sub_1', [name('Group name'), desc(6, GROUP_TEXT)]],
  ['Store_1', [name('Data store name'), desc(6, 'What data does this store hold? The AI will reference this when reading or writing.')]],
  ['Group_1', [name('Group name'), desc(6, GROUP_TEXT)]],
  ['End_Message', [name('End event name')]],
  ['Flow_1', [name('Connection name')]],
  ['Note_1', [['Text', 'textarea 4', 'Annotation text']]]
];

test.describe('the element forms', () => {
  test('each task form shows its fields, labels and placeholders', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Plain');
    for (const [stepType, fields] of taskForms) {
      await page.locator('.type-select').selectOption(stepType);
      await expect(page.getByLabel('Name')).toHaveAttribute('placeholder', fields[0][2]);
      expect(await fieldsOf(page), stepType).toEqual(fields);
    }
  });

  test('each element form shows its fields, labels and placeholders', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    for (const [id, fields] of elementForms) {
      await select(page, id);
      await expect(page.locator('.panel-body .field').first()).toHaveAttribute('class', /field/);
      await expect(page.locator('.panel-body .field label').first()).toHaveText(fields[0][0]);
      await expect(page.locator('.panel-body input, .panel-body textarea').first()).toHaveAttribute(
        'placeholder',
        fields[0][2]
      );
      expect(await fieldsOf(page), id).toEqual(fields);
    }
    await selectCanvas(page);
    expect(await fieldsOf(page)).toEqual([
      name('Workflow name'),
      ['Version', 'input', 'e.g. 1.0'],
      desc(4, 'What is the goal of this workflow? The AI will use this to guide execution.')
    ]);
  });

  test('fields read the stored texts and type without spell checking', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    const readings: [string, [string, string][]][] = [
      ['Task_Tool', [['Code', 'fetch()'], ['Description', 'fetches']]],
      ['Start_Message', [['Message', 'order.received'], ['Description', 'why']]],
      ['Start_None', [['Description', 'entry']]],
      ['Sub_1', [['Description', 'bills']]],
      ['Group_1', [['Name', 'Team'], ['Description', 'grouped']]],
      ['Note_1', [['Text', 'remember']]],
      ['Flow_1', [['Name', 'next']]]
    ];
    for (const [id, values] of readings) {
      await select(page, id);
      for (const [label, value] of values) {
        await expect(page.getByLabel(label, { exact: true }), `${id} ${label}`).toHaveValue(value);
      }
    }
    for (const control of await page.locator('.panel-body input, .panel-body textarea').all()) {
      await expect(control).toHaveAttribute('spellcheck', 'false');
      await expect(control).toHaveAttribute('autocorrect', 'off');
      await expect(control).toHaveAttribute('autocapitalize', 'off');
    }
  });
});

test.describe('writing a form', () => {
  test('a burst of typing is one update carrying every field, undone in one step', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Plain');
    const field = page.getByLabel('Name');
    await field.press('End');
    await field.pressSequentially('abc', { delay: 40 });
    await settle(page);
    expect(startTag(await savedXml(page, bridge), 'Task_Plain')).toBe(
      '<bpmn:task id="Task_Plain" name="Plainabc" vyr:notes="plain notes">'.replace('>', ' />')
    );
    await undo(page);
    expect(startTag(await savedXml(page, bridge), 'Task_Plain')).toContain('name="Plain" ');
  });

  test('a task without a name gets the empty name with its description', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Odd');
    await page.getByLabel('Description').fill('d');
    await settle(page);
    expect(startTag(await savedXml(page, bridge), 'Task_Odd')).toBe(
      '<bpmn:task id="Task_Odd" name="" vyr:stepType="ai" vyr:notes="d" />'
    );
  });

  test('emptied texts leave the document: task attributes and unprefixed ones alike', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Plain');
    await page.getByLabel('Description').fill('');
    await select(page, 'Start_Message');
    await page.getByLabel('Message').fill('');
    await settle(page);
    let xml = await savedXml(page, bridge);
    expect(startTag(xml, 'Task_Plain')).toBe('<bpmn:task id="Task_Plain" name="Plain" />');
    expect(startTag(xml, 'Start_Message')).toBe(
      '<bpmn:startEvent id="Start_Message" name="Start_Message" notes="why">'
    );
    await undo(page);
    xml = await savedXml(page, bridge);
    expect(startTag(xml, 'Start_Message')).toContain('code="order.received"');
  });

  test('a start event keeps the attributes its form does not show', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Start_None');
    await page.getByLabel('Name').fill('Begin');
    await settle(page);
    expect(startTag(await savedXml(page, bridge), 'Start_None')).toBe(
      '<bpmn:startEvent id="Start_None" name="Begin" notes="entry" code="kept" />'
    );
  });

  test('a write pending when the selection moves goes to the form’s own element', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Plain');
    await page.getByLabel('Name').fill('Moved');
    await select(page, 'Task_Rule');
    await expect(page.getByPlaceholder('Rule name')).toHaveValue('');
    await settle(page);
    const xml = await savedXml(page, bridge);
    expect(startTag(xml, 'Task_Plain')).toContain('name="Moved"');
    expect(startTag(xml, 'Task_Rule')).toBe('<bpmn:task id="Task_Rule" vyr:stepType="rule" />');
  });

  test('a group writes its label and its description as two undo steps', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Group_1');
    await page.getByLabel('Name').fill('Teams');
    await page.getByLabel('Description').fill('all of them');
    await settle(page);
    let xml = await savedXml(page, bridge);
    expect(xml).toContain('value="Teams"');
    expect(startTag(xml, 'Group_1')).toContain('notes="all of them"');
    await undo(page);
    xml = await savedXml(page, bridge);
    expect(xml).toContain('value="Teams"');
    expect(startTag(xml, 'Group_1')).toContain('notes="grouped"');
    await undo(page);
    expect(await savedXml(page, bridge)).toContain('value="Team"');
  });

  test('an emptied annotation writes the empty text', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Note_1');
    await page.getByLabel('Text').fill('');
    await settle(page);
    const xml = await savedXml(page, bridge);
    expect(xml).toMatch(/<bpmn:textAnnotation id="Note_1">\s*<bpmn:text( \/>|><\/bpmn:text>)/);
  });

  test('hiding the panel drops the form; showing it again reads the current values', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Flow_1');
    await page.getByLabel('Name').fill('then');
    await page.locator('.activity-btn').first().click();
    await expect(page.locator('.properties-panel')).toHaveCount(0);
    await settle(page);
    await page.locator('.activity-btn').first().click();
    await expect(page.getByLabel('Name')).toHaveValue('then');
  });
});
