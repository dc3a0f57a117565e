import { contextPadTrims } from './contextPadTrims';

type Entry = { group?: string } & Record<string, unknown>;
type Entries = Record<string, Entry>;

/** Trims the toolkit's pad for single elements; multi-selections keep the toolkit's pad. */
export default class CustomContextPad {
  static $inject = ['contextPad'];

  constructor(contextPad: { registerProvider(provider: unknown): void }) {
    contextPad.registerProvider(this);
  }

  getContextPadEntries(element: { type: string }) {
    const trim = Object.hasOwn(contextPadTrims, element.type)
      ? contextPadTrims[element.type]
      : undefined;
    return (entries: Entries) => {
      if (!trim) return entries;
      for (const key of trim.remove) delete entries[key];
      for (const key of trim.toModelGroup) {
        // Reassigning an existing key keeps its place in the entry order.
        if (entries[key]) entries[key] = { ...entries[key], group: 'model' };
      }
      return entries;
    };
  }
}
