import {
  CONDITIONAL,
  MESSAGE,
  SIGNAL,
  TIMER,
  firstEventDefinitionType,
  stepTypeOf,
  type PanelElement
} from '../properties/elementKind';

const stepTypes = new Set([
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
]);

const startKeys: Record<string, string> = {
  [MESSAGE]: 'start-message',
  [TIMER]: 'start-timer',
  [CONDITIONAL]: 'start-conditional',
  [SIGNAL]: 'start-signal'
};

const fixedKeys: Record<string, string> = {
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
};

/** The help entry for an element; null for kinds the help does not document. */
export function helpKeyFor(element: PanelElement): string | null {
  if (!element) return null;
  const definition = firstEventDefinitionType(element);
  switch (element.type) {
    case 'bpmn:StartEvent':
      return Object.hasOwn(startKeys, definition) ? startKeys[definition] : 'start-none';
    case 'bpmn:IntermediateCatchEvent':
      if (definition === MESSAGE) return 'intermediate-message-catch';
      if (definition === TIMER) return 'intermediate-timer';
      if (definition === SIGNAL) return 'intermediate-signal-catch';
      return throwKey(definition);
    case 'bpmn:IntermediateThrowEvent':
      return throwKey(definition);
    case 'bpmn:Task': {
      const stepType = stepTypeOf(element);
      return stepTypes.has(stepType) ? stepType : 'step';
    }
    default:
      return Object.hasOwn(fixedKeys, element.type) ? fixedKeys[element.type] : null;
  }
}

function throwKey(definition: string): string {
  if (definition === MESSAGE) return 'intermediate-message-throw';
  if (definition === SIGNAL) return 'intermediate-signal-throw';
  return 'intermediate-none';
}
