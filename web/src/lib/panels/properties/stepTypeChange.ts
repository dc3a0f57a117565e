import { withoutEntriesOfType, type Moddle } from '../forms/extensionElements';

const PROPERTIES_TYPE = 'vyr:Properties';

/**
 * The one update that changes a task's step type. Leaving "tool" drops the code and leaving
 * "model" drops the property list, so one undo brings all three back together.
 */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export function stepTypeChangeProperties(bo: any, value: string, moddle: Moddle) {
  const properties: Record<string, unknown> = { stepType: value === '' ? null : value };
  if (value !== 'tool' && typeof bo.code === 'string' && bo.code !== '') {
    properties.code = null;
  }
  const entries: { $type: string }[] = bo.extensionElements?.values ?? [];
  if (value !== 'model' && entries.some((entry) => entry.$type === PROPERTIES_TYPE)) {
    properties.extensionElements = withoutEntriesOfType(bo, PROPERTIES_TYPE, moddle);
  }
  return properties;
}
