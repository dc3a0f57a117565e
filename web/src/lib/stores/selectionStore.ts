import { writable, type Readable } from 'svelte/store';
import type Modeler from 'bpmn-js/lib/Modeler';

// bpmn-js ships no precise element typing we rely on; panels read what they need.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type DiagramElement = any;

export interface SelectionState {
  element: DiagramElement | null;
  modeler: Modeler | null;
}

export interface SelectionStore extends Readable<SelectionState> {
  setElement(element: DiagramElement | null): void;
  setModeler(modeler: Modeler | null): void;
}

export function createSelectionStore(): SelectionStore {
  const { subscribe, update } = writable<SelectionState>({ element: null, modeler: null });
  return {
    subscribe,
    setElement: (element) => update((s) => ({ ...s, element })),
    setModeler: (modeler) => update((s) => ({ ...s, modeler }))
  };
}

export const selectionStore = createSelectionStore();
