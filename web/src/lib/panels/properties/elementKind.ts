// Small readers of a diagram element that the panels classify by. Elements come from bpmn-js
// and carry no useful typing, so these take what they need and tolerate null.

// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type PanelElement = { id: string; type: string; businessObject?: any } | null | undefined;

export const MESSAGE = 'bpmn:MessageEventDefinition';
export const TIMER = 'bpmn:TimerEventDefinition';
export const CONDITIONAL = 'bpmn:ConditionalEventDefinition';
export const SIGNAL = 'bpmn:SignalEventDefinition';

/** `$type` of the first event definition, "" when there is none. */
export function firstEventDefinitionType(element: PanelElement): string {
  return element?.businessObject?.eventDefinitions?.[0]?.$type ?? '';
}

/** The task's `stepType`, "" when absent. */
export function stepTypeOf(element: PanelElement): string {
  const value = element?.businessObject?.stepType;
  return typeof value === 'string' ? value : '';
}

/** The type with its first "bpmn:" taken out, as shown to the user. */
export function shortType(type: string): string {
  return type.replace('bpmn:', '');
}

/** "IntermediateCatchEvent|bpmn:TimerEventDefinition", the value of the intermediate select. */
export function intermediateEventValue(element: PanelElement): string {
  if (!element) return '';
  return `${element.type.replace(/^bpmn:/, '')}|${firstEventDefinitionType(element)}`;
}
