import type { FieldKey, PlainFormFields } from './plainForms';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type DiagramElement = any;

export type FieldValues = Partial<Record<FieldKey, string>>;

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** The fields' texts as the element holds them when the form is made. */
export function readFieldValues(form: PlainFormFields, element: DiagramElement): FieldValues {
  const bo = element?.businessObject ?? {};
  const values: FieldValues = {};
  for (const field of form.fields) {
    if (field.key === 'name' && form.write === 'group') {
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
export function propertiesToWrite(form: PlainFormFields, values: FieldValues) {
  const properties: Record<string, string | null | undefined> = {};
  for (const field of form.fields) {
    const value = values[field.key] ?? '';
    if (form.write === 'group' && field.key === 'name') continue;
    if (field.key === 'notes' || field.key === 'code') {
      if (form.write === 'task') properties[field.key] = value === '' ? null : value;
      // An undefined value makes the model drop the generic attribute.
      else properties[field.key] = value === '' ? undefined : value;
    } else {
      properties[field.key] = value;
    }
  }
  return properties;
}
