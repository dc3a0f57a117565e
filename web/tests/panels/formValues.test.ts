import { describe, expect, it } from 'vitest';
import { plainForms } from '../../src/lib/panels/forms/plainForms';
import { propertiesToWrite, readFieldValues } from '../../src/lib/panels/forms/formValues';
import { element, task } from './fixtures';

describe('reading a plain form', () => {
  it('reads the unprefixed attributes of an event and the vyr attributes of a task', () => {
    const start = element('bpmn:StartEvent', { attrs: { name: 'Go' } });
    start.businessObject.$attrs.notes = 'why';
    start.businessObject.$attrs.code = 'order.received';
    expect(readFieldValues(plainForms.MessageStartForm, start)).toEqual({
      name: 'Go',
      code: 'order.received',
      notes: 'why'
    });
    const tool = task('tool');
    tool.businessObject.code = 'f()';
    expect(readFieldValues(plainForms.ToolForm, tool)).toEqual({ name: '', notes: '', code: 'f()' });
  });

  it('reads a group label from its category value, empty without one', () => {
    const group = element('bpmn:Group');
    expect(readFieldValues(plainForms.GroupForm, group).name).toBe('');
    group.businessObject.categoryValueRef = { value: 'Billing' };
    expect(readFieldValues(plainForms.GroupForm, group).name).toBe('Billing');
  });
});

describe('what a write hands to updateProperties', () => {
  it.each([
    ['a task keeps empty texts as null', 'ToolForm', { name: '', notes: '', code: '' }, { name: '', notes: null, code: null }],
    ['a task writes filled texts', 'StepForm', { name: 'A', notes: 'B' }, { name: 'A', notes: 'B' }],
    ['an event removes empty attributes', 'TimerStartForm', { name: 'T', code: '', notes: '' }, { name: 'T', code: undefined, notes: undefined }],
    ['an event writes its trigger', 'SignalThrowForm', { name: '', code: 'go', notes: 'n' }, { name: '', code: 'go', notes: 'n' }],
    ['an annotation writes empty text', 'AnnotationForm', { text: '' }, { text: '' }],
    ['a group writes only its description', 'GroupForm', { name: 'G', notes: '' }, { notes: undefined }],
    ['an end event writes only its name', 'EndEventForm', { name: 'E' }, { name: 'E' }]
  ] as const)('%s', (_, form, values, expected) => {
    const properties = propertiesToWrite(plainForms[form], values);
    expect(properties).toStrictEqual(expected);
    // The order of the keys is the form's field order.
    expect(Object.keys(properties)).toEqual(Object.keys(expected));
  });
});
