export interface TypeOption {
  value: string;
  label: string;
}

export const stepTypeOptions: readonly TypeOption[] = [
  { value: '', label: 'Step' },
  { value: 'context', label: 'Context' },
  { value: 'dependency', label: 'Dependency' },
  { value: 'issue', label: 'Issue' },
  { value: 'model', label: 'Model' },
  { value: 'persona', label: 'Persona' },
  { value: 'rule', label: 'Rule' },
  { value: 'skill', label: 'Skill' },
  { value: 'story', label: 'Story' },
  { value: 'test', label: 'Test' },
  { value: 'tool', label: 'Tool' }
];

export const gatewayOptions: readonly TypeOption[] = [
  { value: 'bpmn:ExclusiveGateway', label: 'Decision' },
  { value: 'bpmn:ParallelGateway', label: 'Parallel' }
];

export const startEventOptions: readonly TypeOption[] = [
  { value: '', label: 'Start' },
  { value: 'bpmn:MessageEventDefinition', label: 'Message' },
  { value: 'bpmn:TimerEventDefinition', label: 'Timer' },
  { value: 'bpmn:ConditionalEventDefinition', label: 'Conditional' },
  { value: 'bpmn:SignalEventDefinition', label: 'Signal' }
];

export const intermediateEventOptions: readonly TypeOption[] = [
  { value: 'IntermediateThrowEvent|', label: 'Intermediate' },
  { value: 'IntermediateCatchEvent|bpmn:MessageEventDefinition', label: 'Message (catch)' },
  { value: 'IntermediateThrowEvent|bpmn:MessageEventDefinition', label: 'Message (throw)' },
  { value: 'IntermediateCatchEvent|bpmn:TimerEventDefinition', label: 'Timer' },
  { value: 'IntermediateCatchEvent|bpmn:SignalEventDefinition', label: 'Signal (catch)' },
  { value: 'IntermediateThrowEvent|bpmn:SignalEventDefinition', label: 'Signal (throw)' }
];
