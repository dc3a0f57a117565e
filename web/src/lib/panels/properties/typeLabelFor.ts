import { shortType, type PanelElement } from './elementKind';

const labels: Record<string, string> = {
  'bpmn:Process': 'Workflow',
  'bpmn:EndEvent': 'End',
  'bpmn:SubProcess': 'Group',
  'bpmn:SequenceFlow': 'Connection'
};

/** Header text for elements that have no type select. */
export function typeLabelFor(element: PanelElement): string {
  if (!element) return 'Properties';
  return labels[element.type] ?? shortType(element.type);
}
