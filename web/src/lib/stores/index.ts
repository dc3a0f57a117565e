export { documentStore, type DocumentState, type DocumentStore } from './documentStore';
export { windowTitle } from './windowTitle';
export { selectionStore, type SelectionState, type DiagramElement } from './selectionStore';
export {
  appStore,
  addRecentFile,
  type AppState,
  type ActivePanel,
  type RecentFile
} from './appStore';
export { isGuideSeen, markGuideSeen, GUIDE_SEEN_KEY } from './guideSeen';
export { baseName } from './baseName';
