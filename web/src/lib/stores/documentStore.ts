import { writable, type Readable } from 'svelte/store';

export interface DocumentState {
  filePath: string | null;
  isDirty: boolean;
}

export interface DocumentStore extends Readable<DocumentState> {
  setFilePath(path: string | null): void;
  markDirty(): void;
  markClean(): void;
  /** How many times `markDirty` was called: tells a save whether the text it wrote is current. */
  revision(): number;
}

export function createDocumentStore(): DocumentStore {
  const { subscribe, update } = writable<DocumentState>({ filePath: null, isDirty: false });
  let changes = 0;
  return {
    subscribe,
    setFilePath: (filePath) => update((s) => ({ ...s, filePath })),
    markDirty: () => {
      changes++;
      update((s) => ({ ...s, isDirty: true }));
    },
    markClean: () => update((s) => ({ ...s, isDirty: false })),
    revision: () => changes
  };
}

export const documentStore = createDocumentStore();
