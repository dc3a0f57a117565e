import type { PanelElement } from './elementKind';
import { classifyElement, type ElementClass } from './elementClass';

export type FormName =
  | 'WorkflowForm'
  | 'ModelForm'
  | 'SubProcessForm'
  | 'SkillForm'
  | 'StoryForm'
  | 'ContextForm'
  | 'ToolForm'
  | 'PersonaForm'
  | 'DependencyForm'
  | 'IssueForm'
  | 'TestForm'
  | 'RuleForm'
  | 'StepForm'
  | 'ConnectionForm'
  | 'DecisionForm'
  | 'ParallelGatewayForm'
  | 'MessageStartForm'
  | 'TimerStartForm'
  | 'ConditionalStartForm'
  | 'SignalStartForm'
  | 'StartEventForm'
  | 'MessageCatchForm'
  | 'TimerCatchForm'
  | 'SignalCatchForm'
  | 'MessageThrowForm'
  | 'SignalThrowForm'
  | 'IntermediateEventForm'
  | 'EndEventForm'
  | 'AnnotationForm'
  | 'DataStoreForm'
  | 'GroupForm'
  | 'EmptyForm';

const forms: Record<ElementClass, FormName> = {
  skill: 'SkillForm',
  story: 'StoryForm',
  context: 'ContextForm',
  tool: 'ToolForm',
  persona: 'PersonaForm',
  dependency: 'DependencyForm',
  issue: 'IssueForm',
  model: 'ModelForm',
  test: 'TestForm',
  rule: 'RuleForm',
  step: 'StepForm',
  'start-message': 'MessageStartForm',
  'start-timer': 'TimerStartForm',
  'start-conditional': 'ConditionalStartForm',
  'start-signal': 'SignalStartForm',
  'start-none': 'StartEventForm',
  'intermediate-message-catch': 'MessageCatchForm',
  'intermediate-timer': 'TimerCatchForm',
  'intermediate-signal-catch': 'SignalCatchForm',
  'intermediate-message-throw': 'MessageThrowForm',
  'intermediate-signal-throw': 'SignalThrowForm',
  'intermediate-none': 'IntermediateEventForm',
  workflow: 'WorkflowForm',
  group: 'SubProcessForm',
  connection: 'ConnectionForm',
  'exclusive-gateway': 'DecisionForm',
  'parallel-gateway': 'ParallelGatewayForm',
  end: 'EndEventForm',
  annotation: 'AnnotationForm',
  datastore: 'DataStoreForm',
  groupcategory: 'GroupForm',
  association: 'EmptyForm',
  dataoutput: 'EmptyForm',
  label: 'EmptyForm'
};

/**
 * The form for an element; `stepType` is the panel's current reading, which follows undo and
 * redo. Null means the element has no AI context to edit.
 */
export function formFor(element: PanelElement, stepType: string): FormName | null {
  const elementClass = classifyElement(element, stepType);
  return elementClass ? forms[elementClass] : null;
}
