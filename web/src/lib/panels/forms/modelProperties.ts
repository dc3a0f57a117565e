import { withoutEntriesOfType, type Moddle } from './extensionElements';

export const modelPropertyTypes = ['str', 'int', 'float', 'bool', 'date', 'datetime', 'list', 'dict'];

export interface PropertyRow {
  name: string;
  type: string;
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type ModdleObject = any;

/** Rows from the first `vyr:Properties` of the task; none without one. */
export function readPropertyRows(bo: ModdleObject): PropertyRow[] {
  const list = (bo?.extensionElements?.values ?? []).find(
    (entry: ModdleObject) => entry.$type === 'vyr:Properties'
  );
  return (list?.values ?? []).map((property: ModdleObject) => ({
    name: property.name ?? '',
    type: property.type ?? 'str'
  }));
}

/**
 * A new extension-elements value for the task: its other entries, then one `vyr:Properties`
 * built from the rows (none when there are no rows). The old container is left untouched so
 * that undo restores it.
 */
export function propertyListExtensionElements(
  bo: ModdleObject,
  rows: PropertyRow[],
  moddle: Moddle
): ModdleObject {
  const container = withoutEntriesOfType(bo, 'vyr:Properties', moddle);
  if (rows.length > 0) {
    const list = moddle.create('vyr:Properties', { values: [] });
    for (const row of rows) {
      const property = moddle.create('vyr:Property', { name: row.name, type: row.type });
      property.$parent = list;
      list.values.push(property);
    }
    list.$parent = container;
    container.values.push(list);
  }
  return container;
}
