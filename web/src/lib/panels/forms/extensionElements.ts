// Helpers on a business object's `extensionElements`. The two `ensure`/`getOrCreate` helpers
// change the model directly, outside the command stack; `withoutEntriesOfType` builds a fresh
// container so that an updateProperties with it stays undoable.

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type ModdleObject = any;

export interface Moddle {
  create(type: string, attributes?: Record<string, unknown>): ModdleObject;
}

export function ensureExtensionElements(bo: ModdleObject, moddle: Moddle): ModdleObject {
  let container = bo.extensionElements;
  if (!container) {
    container = moddle.create('bpmn:ExtensionElements', { values: [] });
    container.$parent = bo;
    bo.extensionElements = container;
  } else if (!container.values) {
    container.values = [];
  }
  return container;
}

export function getOrCreateExtension(
  bo: ModdleObject,
  type: string,
  moddle: Moddle,
  attributes: Record<string, unknown> = {}
): ModdleObject {
  const container = ensureExtensionElements(bo, moddle);
  const found = container.values.find((entry: ModdleObject) => entry.$type === type);
  if (found) return found;
  const entry = moddle.create(type, attributes);
  entry.$parent = container;
  container.values.push(entry);
  return entry;
}

/** A new container holding the old entries minus every entry of `type`, in their order. */
export function withoutEntriesOfType(bo: ModdleObject, type: string, moddle: Moddle): ModdleObject {
  const kept = (bo.extensionElements?.values ?? []).filter(
    (entry: ModdleObject) => entry.$type !== type
  );
  const container = moddle.create('bpmn:ExtensionElements', { values: kept });
  container.$parent = bo;
  return container;
}
