import {
  CONDITIONAL,
  MESSAGE,
  SIGNAL,
  TIMER,
  firstEventDefinitionType,
  type PanelElement
} from './elementKind';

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

const taskForms: Record<string, FormName> = {
  skill: 'SkillForm',
  story: 'StoryForm',
  context: 'ContextForm',
  tool: 'ToolForm',
  persona: 'PersonaForm',
  dependency: 'DependencyForm',
  issue: 'IssueForm',
  model: 'ModelForm',
  test: 'TestForm',
  rule: 'RuleForm'
};

const startForms: Record<string, FormName> = {
  [MESSAGE]: 'MessageStartForm',
  [TIMER]: 'TimerStartForm',
  [CONDITIONAL]: 'ConditionalStartForm',
  [SIGNAL]: 'SignalStartForm'
};

const catchForms: Record<string, FormName> = {
  [MESSAGE]: 'MessageCatchForm',
  [TIMER]: 'TimerCatchForm',
  [SIGNAL]: 'SignalCatchForm'
};

const throwForms: Record<string, FormName> = {
  [MESSAGE]: 'MessageThrowForm',
  [SIGNAL]: 'SignalThrowForm'
};

const fixedForms: Record<string, FormName> = {
  'bpmn:Process': 'WorkflowForm',
  'bpmn:SubProcess': 'SubProcessForm',
  'bpmn:SequenceFlow': 'ConnectionForm',
  'bpmn:ExclusiveGateway': 'DecisionForm',
  'bpmn:ParallelGateway': 'ParallelGatewayForm',
  'bpmn:EndEvent': 'EndEventForm',
  'bpmn:TextAnnotation': 'AnnotationForm',
  'bpmn:DataStoreReference': 'DataStoreForm',
  'bpmn:Group': 'GroupForm',
  'bpmn:Association': 'EmptyForm',
  'bpmn:DataOutputAssociation': 'EmptyForm',
  label: 'EmptyForm'
};

/**
 * The form for an element; `stepType` is the panel's current reading, which follows undo and
 * redo. Null means the element has no AI context to edit.
 */
export function formFor(element: PanelElement, stepType: string): FormName | null {
  if (!element) return null;
  const definition = firstEventDefinitionType(element);
  switch (element.type) {
    case 'bpmn:Task':
      return Object.hasOwn(taskForms, stepType) ? taskForms[stepType] : 'StepForm';
    case 'bpmn:StartEvent':
      return Object.hasOwn(startForms, definition) ? startForms[definition] : 'StartEventForm';
    case 'bpmn:IntermediateCatchEvent':
      if (Object.hasOwn(catchForms, definition)) return catchForms[definition];
      return Object.hasOwn(throwForms, definition) ? throwForms[definition] : 'IntermediateEventForm';
    case 'bpmn:IntermediateThrowEvent':
      return Object.hasOwn(throwForms, definition) ? throwForms[definition] : 'IntermediateEventForm';
    default:
      return Object.hasOwn(fixedForms, element.type) ? fixedForms[element.type] : null;
  }
}
