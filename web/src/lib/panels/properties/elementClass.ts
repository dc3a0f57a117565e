import {
  CONDITIONAL,
  MESSAGE,
  SIGNAL,
  TIMER,
  firstEventDefinitionType,
  type PanelElement
} from './elementKind';

// What the panels tell apart in an element. The properties form and the help entry both
// follow from it, so the two panels cannot disagree on what an element is.

const stepTypes = [
  'context',
  'dependency',
  'issue',
  'model',
  'persona',
  'rule',
  'skill',
  'story',
  'test',
  'tool'
] as const;

const startClasses = {
  [MESSAGE]: 'start-message',
  [TIMER]: 'start-timer',
  [CONDITIONAL]: 'start-conditional',
  [SIGNAL]: 'start-signal'
} as const;

const catchClasses = {
  [MESSAGE]: 'intermediate-message-catch',
  [TIMER]: 'intermediate-timer',
  [SIGNAL]: 'intermediate-signal-catch'
} as const;

const throwClasses = {
  [MESSAGE]: 'intermediate-message-throw',
  [SIGNAL]: 'intermediate-signal-throw'
} as const;

const fixedClasses = {
  'bpmn:Process': 'workflow',
  'bpmn:SubProcess': 'group',
  'bpmn:SequenceFlow': 'connection',
  'bpmn:EndEvent': 'end',
  'bpmn:TextAnnotation': 'annotation',
  'bpmn:Association': 'association',
  label: 'label',
  'bpmn:DataStoreReference': 'datastore',
  'bpmn:DataOutputAssociation': 'dataoutput',
  'bpmn:Group': 'groupcategory',
  'bpmn:ExclusiveGateway': 'exclusive-gateway',
  'bpmn:ParallelGateway': 'parallel-gateway'
} as const;

type ValueOf<T> = T[keyof T];

export type ElementClass =
  | (typeof stepTypes)[number]
  | 'step'
  | 'start-none'
  | ValueOf<typeof startClasses>
  | ValueOf<typeof catchClasses>
  | ValueOf<typeof throwClasses>
  | 'intermediate-none'
  | ValueOf<typeof fixedClasses>;

function pick<T extends Record<string, string>>(table: T, key: string): T[keyof T] | null {
  return Object.hasOwn(table, key) ? (table[key] as T[keyof T]) : null;
}

/**
 * The class of an element, named as its help entry is; `stepType` is the task's step type as
 * the caller reads it. Null for kinds the panels know nothing about.
 */
export function classifyElement(element: PanelElement, stepType: string): ElementClass | null {
  if (!element) return null;
  const definition = firstEventDefinitionType(element);
  switch (element.type) {
    case 'bpmn:Task':
      return (stepTypes as readonly string[]).includes(stepType)
        ? (stepType as ElementClass)
        : 'step';
    case 'bpmn:StartEvent':
      return pick(startClasses, definition) ?? 'start-none';
    case 'bpmn:IntermediateCatchEvent':
      return pick(catchClasses, definition) ?? 'intermediate-none';
    case 'bpmn:IntermediateThrowEvent':
      return pick(throwClasses, definition) ?? 'intermediate-none';
    default:
      return pick(fixedClasses, element.type);
  }
}
