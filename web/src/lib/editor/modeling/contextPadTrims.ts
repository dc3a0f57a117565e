export interface ContextPadTrim {
  remove: string[];
  toModelGroup: string[];
}

const FLOW_NODE_TRIM: ContextPadTrim = {
  remove: ['replace', 'append.intermediate-event', 'append.gateway'],
  toModelGroup: ['connect', 'delete']
};

/** How the toolkit's context pad is trimmed, by exact element type. */
export const contextPadTrims: Record<string, ContextPadTrim> = {
  'bpmn:StartEvent': FLOW_NODE_TRIM,
  'bpmn:Task': FLOW_NODE_TRIM,
  'bpmn:SubProcess': FLOW_NODE_TRIM,
  'bpmn:ExclusiveGateway': FLOW_NODE_TRIM,
  'bpmn:IntermediateThrowEvent': FLOW_NODE_TRIM,
  'bpmn:IntermediateCatchEvent': FLOW_NODE_TRIM,
  'bpmn:EndEvent': { remove: ['replace'], toModelGroup: ['connect', 'delete'] },
  'bpmn:SequenceFlow': { remove: ['replace'], toModelGroup: ['delete'] }
};
