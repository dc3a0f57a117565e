import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';
import {
  openWithPanel,
  savedXml,
  select,
  selectCanvas,
  startTag,
  undo
} from './panels-kit';

const header = (page: Page) => page.locator('.properties-panel .panel-header');
const typeSelect = (page: Page) => page.locator('.properties-panel .type-select');
const body = (page: Page) => page.locator('.properties-panel .panel-body');

/** The text of the chosen option, or null when the select shows no choice. */
const shownChoice = (page: Page) =>
  typeSelect(page).evaluate((s: HTMLSelectElement) =>
    s.selectedIndex < 0 ? null : s.options[s.selectedIndex].text
  );

const options = (page: Page) =>
  typeSelect(page).evaluate((s: HTMLSelectElement) =>
    [...s.options].map((o) => [o.value, o.text])
  );

const STEP_OPTIONS = [
  ['', 'Step'],
  ['context', 'Context'],
  ['dependency', 'Dependency'],
  ['issue', 'Issue'],
  ['model', 'Model'],
  ['persona', 'Persona'],
  ['rule', 'Rule'],
  ['skill', 'Skill'],
  ['story', 'Story'],
  ['test', 'Test'],
  ['tool', 'Tool']
];
const GATEWAY_OPTIONS = [
  ['bpmn:ExclusiveGateway', 'Decision'],
  ['bpmn:ParallelGateway', 'Parallel']
];
const START_OPTIONS = [
  ['', 'Start'],
  ['bpmn:MessageEventDefinition', 'Message'],
  ['bpmn:TimerEventDefinition', 'Timer'],
  ['bpmn:ConditionalEventDefinition', 'Conditional'],
  ['bpmn:SignalEventDefinition', 'Signal']
];
const INTERMEDIATE_OPTIONS = [
  ['IntermediateThrowEvent|', 'Intermediate'],
  ['IntermediateCatchEvent|bpmn:MessageEventDefinition', 'Message (catch)'],
  ['IntermediateThrowEvent|bpmn:MessageEventDefinition', 'Message (throw)'],
  ['IntermediateCatchEvent|bpmn:TimerEventDefinition', 'Timer'],
  ['IntermediateCatchEvent|bpmn:SignalEventDefinition', 'Signal (catch)'],
  ['IntermediateThrowEvent|bpmn:SignalEventDefinition', 'Signal (throw)']
];

// Element, then the option list of its select and the shown choice (null: no choice).
const selects: [string, string[][], string | null][] = [
  ['Task_Plain', STEP_OPTIONS, 'Step'],
  ['Task_Tool', STEP_OPTIONS, 'Tool'],
  ['Task_Odd', STEP_OPTIONS, null],
  ['Gateway_X', GATEWAY_OPTIONS, 'Decision'],
  ['Gateway_P', GATEWAY_OPTIONS, 'Parallel'],
  ['Start_None', START_OPTIONS, 'Start'],
  ['Start_Message', START_OPTIONS, 'Message'],
  ['Start_Timer', START_OPTIONS, 'Timer'],
  ['Start_Conditional', START_OPTIONS, 'Conditional'],
  ['Start_Signal', START_OPTIONS, 'Signal'],
  ['Throw_None', INTERMEDIATE_OPTIONS, 'Intermediate'],
  ['Throw_Message', INTERMEDIATE_OPTIONS, 'Message (throw)'],
  ['Throw_Signal', INTERMEDIATE_OPTIONS, 'Signal (throw)'],
  ['Catch_Message', INTERMEDIATE_OPTIONS, 'Message (catch)'],
  ['Catch_Timer', INTERMEDIATE_OPTIONS, 'Timer'],
  ['Catch_Signal', INTERMEDIATE_OPTIONS, 'Signal (catch)'],
  ['Catch_Conditional', INTERMEDIATE_OPTIONS, null]
];

// Element, header label, and the body: "blank", a hint under the no-context message, or a
// form (recognised by its first field's placeholder).
const labels: [string, string, { hint?: string; blank?: true; placeholder?: string }][] = [
  ['UserTask_1', 'UserTask', { hint: 'UserTask' }],
  ['Gateway_I', 'InclusiveGateway', { hint: 'InclusiveGateway' }],
  ['In_1', 'DataInputAssociation', { hint: 'DataInputAssociation' }],
  ['Assoc_1', 'Association', { blank: true }],
  ['Out_1', 'DataOutputAssociation', { blank: true }],
  ['Start_None_label', 'label', { blank: true }],
  ['End_Message', 'End', { placeholder: 'End event name' }],
  ['Sub_1', 'Group', { placeholder: 'Group name' }],
  ['Group_1', 'Group', { placeholder: 'Group name' }],
  ['Flow_1', 'Connection', { placeholder: 'Connection name' }],
  ['Store_1', 'DataStoreReference', { placeholder: 'Data store name' }],
  ['Note_1', 'TextAnnotation', { placeholder: 'Annotation text' }]
];

test.describe('the properties panel header', () => {
  test('shows a type select with its options and the element type for selectable kinds', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    for (const [id, list, choice] of selects) {
      await select(page, id);
      await expect(typeSelect(page), id).toBeVisible();
      expect(await options(page), id).toEqual(list);
      expect(await shownChoice(page), id).toBe(choice);
    }
  });

  test('shows a label and the matching body for every other kind', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    for (const [id, label, shown] of labels) {
      await select(page, id);
      await expect(header(page).locator('.panel-type-label'), id).toHaveText(label);
      await expect(typeSelect(page)).toHaveCount(0);
      if (shown.hint) {
        await expect(body(page).locator('.panel-empty p').first()).toHaveText(
          'No AI context available for this element type.'
        );
        await expect(body(page).locator('.hint')).toHaveText(shown.hint);
      } else if (shown.blank) {
        await expect(body(page).locator('.panel-empty')).toHaveCount(0);
        await expect(body(page).locator('input, textarea')).toHaveCount(0);
      } else {
        await expect(body(page).locator('input, textarea').first(), id).toHaveAttribute(
          'placeholder',
          shown.placeholder!
        );
      }
    }
    await selectCanvas(page);
    await expect(header(page)).toHaveText('Workflow');
    await expect(body(page).getByPlaceholder('Workflow name')).toHaveValue('Everything');
    // Upper case comes from the style sheet alone.
    await expect(header(page).locator('.panel-type-label')).toHaveCSS('text-transform', 'uppercase');
  });

  test('a task whose stored step type is unknown gets the plain step form', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Odd');
    await expect(body(page).getByPlaceholder('Step name')).toBeVisible();
  });
});

test.describe('changing the step type', () => {
  test('tool to context drops the code; one undo brings type, code and form back', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Tool');
    await typeSelect(page).selectOption('context');
    await expect(body(page).getByPlaceholder('Context name')).toHaveValue('Fetch');
    let tag = startTag(await savedXml(page, bridge), 'Task_Tool');
    expect(tag).toContain('vyr:stepType="context"');
    expect(tag).not.toContain('vyr:code');
    expect(tag).toContain('vyr:notes="fetches"');

    await undo(page);
    expect(await shownChoice(page)).toBe('Tool');
    await expect(body(page).getByLabel('Code')).toHaveValue('fetch()');
    tag = startTag(await savedXml(page, bridge), 'Task_Tool');
    expect(tag).toContain('vyr:stepType="tool"');
    expect(tag).toContain('vyr:code="fetch()"');
  });

  test('model to step drops the property list; one undo restores both rows', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Model');
    await expect(page.locator('.prop-row')).toHaveCount(2);
    await typeSelect(page).selectOption('');
    await expect(body(page).getByPlaceholder('Step name')).toHaveValue('User');
    let xml = await savedXml(page, bridge);
    expect(startTag(xml, 'Task_Model')).not.toContain('stepType');
    expect(xml).not.toContain('vyr:properties');

    await undo(page);
    expect(await shownChoice(page)).toBe('Model');
    await expect(page.locator('.prop-row')).toHaveCount(2);
    xml = await savedXml(page, bridge);
    expect(xml.match(/<vyr:property /g)).toHaveLength(2);
    expect(startTag(xml, 'Task_Model')).toContain('vyr:stepType="model"');
  });

  test('every step type gets its own form in place of the old one', async ({ page, bridge }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Task_Plain');
    for (const [value, label] of STEP_OPTIONS) {
      await typeSelect(page).selectOption(value);
      const name = value === '' ? 'Step name' : `${label} name`;
      await expect(body(page).getByPlaceholder(name), value).toHaveValue('Plain');
    }
  });
});

test.describe('the replace selects', () => {
  test('a message start event changed to timer is a new element with the old name', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge);
    await select(page, 'Start_Message');
    await typeSelect(page).selectOption('bpmn:TimerEventDefinition');
    expect(await shownChoice(page)).toBe('Timer');
    await expect(body(page).getByLabel('Name')).toHaveValue('Start_Message');
    await expect(body(page).getByPlaceholder('e.g. R/PT1H or 2026-01-01T09:00:00Z')).toHaveValue('');
    await expect(body(page).getByLabel('Description')).toHaveValue('');
    const xml = await savedXml(page, bridge);
    // The toolkit keeps the business id on a replace; the element itself is a new one.
    expect(xml).toMatch(/<bpmn:startEvent id="Start_Message" name="Start_Message">\s*<bpmn:timerEventDefinition/);
  });

  const replacements: [string, string, string, string][] = [
    ['Gateway_X', 'bpmn:ParallelGateway', 'Parallel', 'Parallel gateway name'],
    ['Throw_None', 'IntermediateCatchEvent|bpmn:TimerEventDefinition', 'Timer', 'e.g. PT30M or 2026-06-01T09:00:00Z'],
    ['Catch_Message', 'IntermediateThrowEvent|', 'Intermediate', 'Intermediate event name'],
    ['Start_Signal', '', 'Start', 'Start event name']
  ];
  for (const [id, value, shown, placeholder] of replacements) {
    test(`${id} replaced through "${shown}" selects the new element and its form`, async ({
      page,
      bridge
    }) => {
      await openWithPanel(page, bridge);
      await select(page, id);
      await typeSelect(page).selectOption(value);
      expect(await shownChoice(page)).toBe(shown);
      await expect(body(page).getByPlaceholder(placeholder)).toBeVisible();
      // Undoing the replace removes the selected element: the panel falls back to the workflow.
      await undo(page);
      await expect(header(page)).toHaveText('Workflow');
    });
  }
});

test('a replaced element that keeps its id and form gets a form of its own', async ({
  page,
  bridge
}) => {
  await openWithPanel(page, bridge);
  await select(page, 'Catch_Conditional');
  await expect(page.getByPlaceholder('Intermediate event name')).toBeVisible();
  expect(await shownChoice(page)).toBeNull();
  await typeSelect(page).selectOption('IntermediateThrowEvent|');
  await page.getByPlaceholder('Intermediate event name').fill('Milestone');
  await page.waitForTimeout(450);
  const xml = await savedXml(page, bridge);
  expect(startTag(xml, 'Catch_Conditional')).toBe(
    '<bpmn:intermediateThrowEvent id="Catch_Conditional" name="Milestone" />'
  );
});
