import { writable, type Readable } from 'svelte/store';

export interface DocumentState {
  filePath: string | null;
  isDirty: boolean;
}

export interface DocumentStore extends Readable<DocumentState> {
  setFilePath(path: string | null): void;
  markDirty(): void;
  markClean(): void;
}

export function createDocumentStore(): DocumentStore {
  const { subscribe, update } = writable<DocumentState>({ filePath: null, isDirty: false });
  return {
    subscribe,
    setFilePath: (filePath) => update((s) => ({ ...s, filePath })),
    markDirty: () => update((s) => ({ ...s, isDirty: true })),
    markClean: () => update((s) => ({ ...s, isDirty: false }))
  };
}

export const documentStore = createDocumentStore();
