import { describe, expect, it } from 'vitest';
import {
  ensureExtensionElements,
  getOrCreateExtension
} from '../../src/lib/panels/forms/extensionElements';
import {
  propertyListExtensionElements,
  readPropertyRows
} from '../../src/lib/panels/forms/modelProperties';
import { stepTypeChangeProperties } from '../../src/lib/panels/properties/stepTypeChange';
import { VYR_NAMESPACE_URI } from '../../src/lib/format/vyrPackage';
import { newModdle } from './fixtures';

const BPMN = 'http://www.omg.org/spec/BPMN/20100524/MODEL';

async function readTask(taskXml: string) {
  const moddle = newModdle();
  const { rootElement } = await moddle.fromXML(
    `<bpmn:definitions xmlns:bpmn="${BPMN}" xmlns:vyr="${VYR_NAMESPACE_URI}" id="D">` +
      `<bpmn:process id="P">${taskXml}</bpmn:process></bpmn:definitions>`
  );
  const process = rootElement.rootElements[0];
  return { moddle, definitions: rootElement, process, task: process.flowElements?.[0] };
}

const TWO_LISTS = `<bpmn:task id="T" vyr:stepType="model"><bpmn:extensionElements>
  <vyr:properties><vyr:property name="id" type="int"/><vyr:property name="tags"/></vyr:properties>
  <vyr:workflowMeta description="kept"/>
  <vyr:properties><vyr:property name="other" type="str"/></vyr:properties>
</bpmn:extensionElements></bpmn:task>`;

describe('ensureExtensionElements and getOrCreateExtension', () => {
  it('create a container and an entry on a process without either, linked to their parents', async () => {
    const { moddle, process } = await readTask('');
    const meta = getOrCreateExtension(process, 'vyr:WorkflowMeta', moddle, { version: '1.0' });
    expect(process.extensionElements.$type).toBe('bpmn:ExtensionElements');
    expect(process.extensionElements.$parent).toBe(process);
    expect(process.extensionElements.values).toEqual([meta]);
    expect(meta.$parent).toBe(process.extensionElements);
    expect(meta.version).toBe('1.0');
  });

  it('return the first entry of the type and leave the attributes of a found one alone', async () => {
    const { moddle, process } = await readTask('');
    const first = getOrCreateExtension(process, 'vyr:WorkflowMeta', moddle, { version: '2' });
    const again = getOrCreateExtension(process, 'vyr:WorkflowMeta', moddle, { version: '3' });
    expect(again).toBe(first);
    expect(again.version).toBe('2');
    expect(process.extensionElements.values).toHaveLength(1);
  });

  it('give a container without a values list an empty one', async () => {
    const { moddle, process } = await readTask('');
    process.extensionElements = moddle.create('bpmn:ExtensionElements');
    delete process.extensionElements.values;
    expect(ensureExtensionElements(process, moddle).values).toEqual([]);
  });
});

describe('the model property list', () => {
  it('reads the rows of the first list, with "str" for a missing type', async () => {
    const { task } = await readTask(TWO_LISTS);
    expect(readPropertyRows(task)).toEqual([
      { name: 'id', type: 'int' },
      { name: 'tags', type: 'str' }
    ]);
  });

  it('writes a fresh container: other entries first, then one list; the old one untouched', async () => {
    const { moddle, definitions, task } = await readTask(TWO_LISTS);
    const old = task.extensionElements;
    const next = propertyListExtensionElements(
      task,
      [
        { name: '', type: 'str' },
        { name: 'when', type: 'custom' }
      ],
      moddle
    );
    expect(old.values).toHaveLength(3);
    expect(next).not.toBe(old);
    expect(next.$parent).toBe(task);
    expect(next.values.map((v: { $type: string }) => v.$type)).toEqual([
      'vyr:WorkflowMeta',
      'vyr:Properties'
    ]);
    const list = next.values[1];
    expect(list.$parent).toBe(next);
    expect(list.values[0].$parent).toBe(list);

    task.extensionElements = next;
    const { xml } = await moddle.toXML(definitions);
    expect(xml.match(/<vyr:properties>/g)).toHaveLength(1);
    expect(xml).toContain('<vyr:property name="" type="str" /><vyr:property name="when" type="custom" />');
  });

  it('leaves no list when there are no rows', async () => {
    const { moddle, task } = await readTask(TWO_LISTS);
    const next = propertyListExtensionElements(task, [], moddle);
    expect(next.values.map((v: { $type: string }) => v.$type)).toEqual(['vyr:WorkflowMeta']);
  });

  it('gives a task without extension elements a container with the list', async () => {
    const { moddle, task } = await readTask('<bpmn:task id="T" vyr:stepType="model"/>');
    const next = propertyListExtensionElements(task, [{ name: '', type: 'str' }], moddle);
    expect(next.values).toHaveLength(1);
    expect(next.values[0].values[0]).toMatchObject({ name: '', type: 'str' });
  });
});

describe('the step-type change', () => {
  it.each([
    ['tool with code to context', '<bpmn:task id="T" vyr:stepType="tool" vyr:code="x()"/>', 'context', { stepType: 'context', code: null }],
    ['tool with code stays tool', '<bpmn:task id="T" vyr:stepType="tool" vyr:code="x()"/>', 'tool', { stepType: 'tool' }],
    ['step to tool without code', '<bpmn:task id="T"/>', 'tool', { stepType: 'tool' }],
    ['context to plain step', '<bpmn:task id="T" vyr:stepType="context"/>', '', { stepType: null }],
    ['model without a list to rule', '<bpmn:task id="T" vyr:stepType="model"/>', 'rule', { stepType: 'rule' }]
  ])('%s', async (_, xml, value, expected) => {
    const { moddle, task } = await readTask(xml);
    expect(stepTypeChangeProperties(task, value, moddle)).toEqual(expected);
  });

  it('leaving model drops every property list into a new container and keeps the old one', async () => {
    const { moddle, task } = await readTask(TWO_LISTS);
    const old = task.extensionElements;
    const properties = stepTypeChangeProperties(task, '', moddle);
    expect(Object.keys(properties)).toEqual(['stepType', 'extensionElements']);
    expect(properties.stepType).toBeNull();
    const next = properties.extensionElements as { values: { $type: string }[]; $parent: unknown };
    expect(next.values.map((v) => v.$type)).toEqual(['vyr:WorkflowMeta']);
    expect(next.$parent).toBe(task);
    expect(old.values).toHaveLength(3);
  });
});
