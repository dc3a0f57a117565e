import type { FieldKey, PlainFormSpec } from './plainForms';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type DiagramElement = any;

export type FieldValues = Partial<Record<FieldKey, string>>;

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** The fields' texts as the element holds them when the form is made. */
export function readFieldValues(spec: PlainFormSpec, element: DiagramElement): FieldValues {
  const bo = element?.businessObject ?? {};
  const values: FieldValues = {};
  for (const field of spec.fields) {
    if (field.key === 'name' && spec.write === 'group') {
      values.name = text(bo.categoryValueRef?.value);
    } else if (field.key === 'notes' || field.key === 'code') {
      // Unprefixed attributes live in $attrs; `get` reads declared and generic ones alike.
      values[field.key] = text(typeof bo.get === 'function' ? bo.get(field.key) : bo[field.key]);
    } else {
      values[field.key] = text(bo[field.key]);
    }
  }
  return values;
}

/** What one write of the form hands to updateProperties, fields in form order. */
export function propertiesToWrite(spec: PlainFormSpec, values: FieldValues) {
  const properties: Record<string, string | null | undefined> = {};
  for (const field of spec.fields) {
    const value = values[field.key] ?? '';
    if (spec.write === 'group' && field.key === 'name') continue;
    if (field.key === 'notes' || field.key === 'code') {
      if (spec.write === 'task') properties[field.key] = value === '' ? null : value;
      // An undefined value makes the model drop the generic attribute.
      else properties[field.key] = value === '' ? undefined : value;
    } else {
      properties[field.key] = value;
    }
  }
  return properties;
}
