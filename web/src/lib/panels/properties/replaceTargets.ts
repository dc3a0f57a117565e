// Targets for bpmnReplace.replaceElement, built from the values of the header selects.

export interface ReplaceTarget {
  type: string;
  eventDefinitionType?: string;
}

export function gatewayTarget(value: string): ReplaceTarget {
  return { type: value };
}

export function startEventTarget(value: string): ReplaceTarget {
  return value === ''
    ? { type: 'bpmn:StartEvent' }
    : { type: 'bpmn:StartEvent', eventDefinitionType: value };
}

/** `value` is "LocalType|definitionType", as in "IntermediateCatchEvent|bpmn:TimerEventDefinition". */
export function intermediateEventTarget(value: string): ReplaceTarget {
  const bar = value.indexOf('|');
  const localType = bar < 0 ? value : value.slice(0, bar);
  const definitionType = bar < 0 ? '' : value.slice(bar + 1);
  const target: ReplaceTarget = { type: `bpmn:${localType}` };
  if (definitionType !== '') target.eventDefinitionType = definitionType;
  return target;
}
