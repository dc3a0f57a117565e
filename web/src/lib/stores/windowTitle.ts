import { derived, type Readable } from 'svelte/store';
import { baseName } from './baseName';
import { documentStore, type DocumentState } from './documentStore';

export function titleOf(state: DocumentState): string {
  return state.filePath ? baseName(state.filePath) : 'Untitled';
}

/** Display name of the window's document; observers hear only real changes of the text. */
export function createWindowTitle(source: Readable<DocumentState>): Readable<string> {
  return derived(source, titleOf);
}

export const windowTitle = createWindowTitle(documentStore);
