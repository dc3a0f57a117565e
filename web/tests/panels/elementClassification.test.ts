import { describe, expect, it } from 'vitest';
import { formFor } from '../../src/lib/panels/properties/formFor';
import { typeLabelFor } from '../../src/lib/panels/properties/typeLabelFor';
import { helpKeyFor } from '../../src/lib/panels/help/helpKeyFor';
import { helpEntries } from '../../src/lib/panels/help/helpEntries';
import { element, task } from './fixtures';

const MESSAGE = 'bpmn:MessageEventDefinition';
const TIMER = 'bpmn:TimerEventDefinition';
const CONDITIONAL = 'bpmn:ConditionalEventDefinition';
const SIGNAL = 'bpmn:SignalEventDefinition';
const LINK = 'bpmn:LinkEventDefinition';

// One row per kind of element: the header label (for kinds without a select), the form and
// the help entry.
const kinds: [string, ReturnType<typeof element> | null, string, string | null, string | null][] =
  [
    ['no element', null, 'Properties', null, null],
    ['the process', element('bpmn:Process'), 'Workflow', 'WorkflowForm', 'workflow'],
    ['a sub-process', element('bpmn:SubProcess'), 'Group', 'SubProcessForm', 'group'],
    ['a sequence flow', element('bpmn:SequenceFlow'), 'Connection', 'ConnectionForm', 'connection'],
    ['an end event', element('bpmn:EndEvent'), 'End', 'EndEventForm', 'end'],
    ['a message end event', element('bpmn:EndEvent', { definition: MESSAGE }), 'End', 'EndEventForm', 'end'],
    ['an annotation', element('bpmn:TextAnnotation'), 'TextAnnotation', 'AnnotationForm', 'annotation'],
    ['a data store', element('bpmn:DataStoreReference'), 'DataStoreReference', 'DataStoreForm', 'datastore'],
    ['a group', element('bpmn:Group'), 'Group', 'GroupForm', 'groupcategory'],
    ['an association', element('bpmn:Association'), 'Association', 'EmptyForm', 'association'],
    ['a data output association', element('bpmn:DataOutputAssociation'), 'DataOutputAssociation', 'EmptyForm', 'dataoutput'],
    ['a floating label', element('label'), 'label', 'EmptyForm', 'label'],
    ['a data input association', element('bpmn:DataInputAssociation'), 'DataInputAssociation', null, null],
    ['a user task', element('bpmn:UserTask', { attrs: { stepType: 'tool' } }), 'UserTask', null, null],
    ['an inclusive gateway', element('bpmn:InclusiveGateway'), 'InclusiveGateway', null, null],
    ['a participant', element('bpmn:Participant'), 'Participant', null, null]
  ];

describe('classifying an element', () => {
  it.each(kinds)('%s: label, form and help entry', (_, el, label, form, help) => {
    expect(typeLabelFor(el)).toBe(label);
    expect(formFor(el, '')).toBe(form);
    expect(helpKeyFor(el)).toBe(help);
  });

  it.each([
    ['', 'StepForm', 'step'],
    ['skill', 'SkillForm', 'skill'],
    ['story', 'StoryForm', 'story'],
    ['context', 'ContextForm', 'context'],
    ['tool', 'ToolForm', 'tool'],
    ['persona', 'PersonaForm', 'persona'],
    ['dependency', 'DependencyForm', 'dependency'],
    ['issue', 'IssueForm', 'issue'],
    ['model', 'ModelForm', 'model'],
    ['test', 'TestForm', 'test'],
    ['rule', 'RuleForm', 'rule'],
    ['ai', 'StepForm', 'step'],
    ['constructor', 'StepForm', 'step']
  ])('a task of step type "%s" gets %s and help "%s"', (stepType, form, help) => {
    const el = task(stepType);
    expect(formFor(el, stepType)).toBe(form);
    expect(helpKeyFor(el)).toBe(help);
  });

  it('chooses the task form by the panel step type, which follows undo before a reselection', () => {
    expect(formFor(task('tool'), 'context')).toBe('ContextForm');
  });

  it.each([
    ['bpmn:StartEvent', undefined, 'StartEventForm', 'start-none'],
    ['bpmn:StartEvent', MESSAGE, 'MessageStartForm', 'start-message'],
    ['bpmn:StartEvent', TIMER, 'TimerStartForm', 'start-timer'],
    ['bpmn:StartEvent', CONDITIONAL, 'ConditionalStartForm', 'start-conditional'],
    ['bpmn:StartEvent', SIGNAL, 'SignalStartForm', 'start-signal'],
    ['bpmn:StartEvent', 'bpmn:EscalationEventDefinition', 'StartEventForm', 'start-none'],
    ['bpmn:IntermediateCatchEvent', MESSAGE, 'MessageCatchForm', 'intermediate-message-catch'],
    ['bpmn:IntermediateCatchEvent', TIMER, 'TimerCatchForm', 'intermediate-timer'],
    ['bpmn:IntermediateCatchEvent', SIGNAL, 'SignalCatchForm', 'intermediate-signal-catch'],
    ['bpmn:IntermediateCatchEvent', CONDITIONAL, 'IntermediateEventForm', 'intermediate-none'],
    ['bpmn:IntermediateCatchEvent', LINK, 'IntermediateEventForm', 'intermediate-none'],
    ['bpmn:IntermediateThrowEvent', undefined, 'IntermediateEventForm', 'intermediate-none'],
    ['bpmn:IntermediateThrowEvent', MESSAGE, 'MessageThrowForm', 'intermediate-message-throw'],
    ['bpmn:IntermediateThrowEvent', SIGNAL, 'SignalThrowForm', 'intermediate-signal-throw'],
    ['bpmn:IntermediateThrowEvent', 'bpmn:CompensateEventDefinition', 'IntermediateEventForm', 'intermediate-none'],
    ['bpmn:ExclusiveGateway', undefined, 'DecisionForm', 'exclusive-gateway'],
    ['bpmn:ParallelGateway', undefined, 'ParallelGatewayForm', 'parallel-gateway']
  ])('%s with %s gets %s and help "%s"', (type, definition, form, help) => {
    const el = element(type, { definition });
    expect(formFor(el, '')).toBe(form);
    expect(helpKeyFor(el)).toBe(help);
  });

  it('judges an event by its first definition only', () => {
    const el = element('bpmn:StartEvent', { definition: SIGNAL });
    el.businessObject.eventDefinitions.push(element('bpmn:TimerEventDefinition').businessObject);
    expect(formFor(el, '')).toBe('SignalStartForm');
    expect(helpKeyFor(el)).toBe('start-signal');
  });
});

describe('the help entries', () => {
  it('hold 34 entries with an icon, a title and a description each', () => {
    const keys = Object.keys(helpEntries);
    expect(keys).toHaveLength(34);
    for (const key of keys) {
      const entry = helpEntries[key];
      expect([...entry.icon], key).toHaveLength(1);
      expect(entry.title, key).not.toBe('');
      expect(entry.description, key).not.toBe('');
    }
    expect(helpEntries.label.icon).toBe('\u{1D413}');
    expect(helpEntries['parallel-gateway'].icon).toBe('+');
  });

  it('list the form fields of an entry in order, and none for the structural connectors', () => {
    const labels = (key: string) => helpEntries[key].fields.map((f) => f.label);
    expect(labels('workflow')).toEqual(['Name', 'Version', 'Description']);
    expect(labels('tool')).toEqual(['Name', 'Description', 'Code']);
    expect(labels('start-conditional')).toEqual(['Name', 'Condition', 'Description']);
    expect(labels('datastore')).toEqual(['Name']);
    for (const key of ['association', 'label', 'dataoutput']) expect(labels(key)).toEqual([]);
  });
});
