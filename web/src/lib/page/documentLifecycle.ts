import { get } from 'svelte/store';
import type { DiagramEditorApi } from '../editor/DiagramEditorApi';
import type { DocumentStore } from '../stores/documentStore';
import type { AppStore } from '../stores/appStore';
import { openDiagramFile, readDiagramFile, saveDiagramFileAs, writeDiagramFile } from './fileFunctions';
import { flushPendingWrites } from '../editor/pendingWrites';
import { isShowableText } from '../editor/showableDefinitions';
import {
  nextWindowPosition,
  openFileInNewWindow,
  openNewWindow,
  setWindowFile
} from './windowCommands';

export interface LifecycleDeps {
  canvas: () => DiagramEditorApi | undefined;
  documentStore: DocumentStore;
  appStore: AppStore;
}

export interface DocumentLifecycle {
  /** Whether the document was adopted. */
  loadOnce(path: string): Promise<boolean>;
  newDocument(): Promise<void>;
  openDocument(): Promise<void>;
  saveDocument(): Promise<void>;
  saveDocumentAs(): Promise<void>;
  openRequest(path: string): Promise<void>;
}

/** New, Open, Save, Save As and documents handed in from outside; failures stay silent. */
export function createDocumentLifecycle({ canvas, documentStore, appStore }: LifecycleDeps): DocumentLifecycle {
  let loadedOnce = false;

  const isUntitledAndClean = () => {
    const { filePath, isDirty } = get(documentStore);
    return filePath === null && !isDirty;
  };

  const adopt = (path: string, clean = true) => {
    documentStore.setFilePath(path);
    if (clean) documentStore.markClean();
    appStore.addRecentFile(path);
    setWindowFile(path);
  };

  const importAndAdopt = async (path: string, text: string) => {
    const editor = canvas();
    if (!editor || !(await editor.importXml(text))) return false;
    adopt(path);
    return true;
  };

  // A window for a file it cannot show would be left untitled over this one and take its keys:
  // only a text that this window's canvas would show is handed to a new window.
  const openInNewWindow = async (path: string, text: string) => {
    const moddle = canvas()?.getService('moddle');
    if (!moddle || !(await isShowableText(moddle, text))) return;
    const { x, y } = await nextWindowPosition();
    await openFileInNewWindow(path, x, y);
  };

  const currentText = async (): Promise<{ text: string; revision: number } | null> => {
    const editor = canvas();
    if (!editor) return null;
    // Typing still waiting for its form's write belongs to this text, and to its revision.
    flushPendingWrites();
    const revision = documentStore.revision();
    const text = await editor.getXml();
    return text ? { text, revision } : null;
  };

  async function loadOnce(path: string): Promise<boolean> {
    if (loadedOnce) return false;
    loadedOnce = true;
    try {
      return await importAndAdopt(path, await readDiagramFile(path));
    } catch {
      // Not adopted; the window keeps what it shows.
      return false;
    }
  }

  async function newDocument(): Promise<void> {
    try {
      const { x, y } = await nextWindowPosition();
      await openNewWindow(x, y);
    } catch {
      // Not shown to the user.
    }
  }

  async function openDocument(): Promise<void> {
    try {
      const picked = await openDiagramFile();
      if (!picked) return;
      if (isUntitledAndClean()) {
        await importAndAdopt(picked.path, await readDiagramFile(picked.path));
      } else {
        await openInNewWindow(picked.path, picked.xml);
      }
    } catch {
      // A failed read, import or window request stops the operation silently.
    }
  }

  async function saveDocumentAs(): Promise<void> {
    try {
      const current = await currentText();
      if (!current) return;
      const path = await saveDiagramFileAs(current.text);
      if (!path) return;
      // A change made while the file was written is not in it: the document stays dirty.
      adopt(path, documentStore.revision() === current.revision);
    } catch {
      // Not adopted; nothing changes.
    }
  }

  async function saveDocument(): Promise<void> {
    try {
      const current = await currentText();
      if (!current) return;
      const { filePath } = get(documentStore);
      if (filePath === null) return await saveDocumentAs();
      const written = await writeDiagramFile(filePath, current.text);
      if (written && documentStore.revision() === current.revision) documentStore.markClean();
    } catch {
      // The document stays as it was.
    }
  }

  async function openRequest(path: string): Promise<void> {
    try {
      if (isUntitledAndClean()) await loadOnce(path);
      else await openInNewWindow(path, await readDiagramFile(path));
    } catch {
      // A failed read or window request is not shown to the user.
    }
  }

  return { loadOnce, newDocument, openDocument, saveDocument, saveDocumentAs, openRequest };
}
