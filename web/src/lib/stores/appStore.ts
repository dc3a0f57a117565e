import { writable, type Readable } from 'svelte/store';
import { baseName } from './baseName';

export const APP_STATE_KEY = 'diagram-app-state';
const MAX_RECENT_FILES = 10;

export type ActivePanel = 'properties' | 'library' | null;

export interface RecentFile {
  path: string;
  name: string;
  openedAt: number;
}

export interface AppState {
  recentFiles: RecentFile[];
  activePanel: ActivePanel;
  zoom: number;
}

export interface AppStore extends Readable<AppState> {
  addRecentFile(path: string): void;
  togglePanel(): void;
  toggleLibrary(): void;
}

/** The part of the Web Storage API the store needs. */
export type KeyValueStorage = Pick<Storage, 'getItem' | 'setItem'>;

const defaults = (): AppState => ({ recentFiles: [], activePanel: null, zoom: 1 });

/** Reads the stored preferences; older builds kept two booleans instead of `activePanel`. */
export function loadAppState(storage: KeyValueStorage | undefined): AppState {
  try {
    const text = storage?.getItem(APP_STATE_KEY);
    if (!text) return defaults();
    const stored = JSON.parse(text);
    if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) return defaults();
    let activePanel: ActivePanel = stored.activePanel ?? null;
    if (activePanel === null) {
      if (stored.panelVisible === true) activePanel = 'properties';
      else if (stored.libraryVisible === true) activePanel = 'library';
    }
    return {
      recentFiles: stored.recentFiles ?? [],
      activePanel,
      zoom: stored.zoom ?? 1
    };
  } catch {
    return defaults();
  }
}

/** The stored text: exactly the three members, in this order. */
export function serializeAppState(state: AppState): string {
  return JSON.stringify({
    recentFiles: state.recentFiles.map(({ path, name, openedAt }) => ({ path, name, openedAt })),
    activePanel: state.activePanel,
    zoom: state.zoom
  });
}

export function withRecentFile(list: RecentFile[], path: string, now: number): RecentFile[] {
  const entry = { path, name: baseName(path), openedAt: now };
  return [entry, ...list.filter((f) => f.path !== path)].slice(0, MAX_RECENT_FILES);
}

function defaultStorage(): KeyValueStorage | undefined {
  try {
    return globalThis.localStorage;
  } catch {
    return undefined;
  }
}

export function createAppStore(
  storage: KeyValueStorage | undefined = defaultStorage(),
  now: () => number = Date.now
): AppStore {
  const { subscribe, update } = writable<AppState>(loadAppState(storage));

  const change = (next: (s: AppState) => AppState) =>
    update((s) => {
      const state = next(s);
      try {
        storage?.setItem(APP_STATE_KEY, serializeAppState(state));
      } catch {
        // A full or locked storage must not cost the window its in-memory state.
      }
      return state;
    });

  return {
    subscribe,
    addRecentFile: (path) =>
      change((s) => ({ ...s, recentFiles: withRecentFile(s.recentFiles, path, now()) })),
    togglePanel: () =>
      change((s) => ({ ...s, activePanel: s.activePanel === 'properties' ? null : 'properties' })),
    toggleLibrary: () =>
      change((s) => ({ ...s, activePanel: s.activePanel === 'library' ? null : 'library' }))
  };
}

export const appStore = createAppStore();

/** Convenience for callers that only record an adopted file. */
export function addRecentFile(path: string): void {
  appStore.addRecentFile(path);
}
