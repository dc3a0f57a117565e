import { invoke } from '../bridge';
import { decodeDocumentBytes } from './documentText';

export const OPEN_DIALOG_OPTIONS = {
  title: 'Open Diagram',
  multiple: false,
  filters: [
    { name: 'VYR Studio', extensions: ['vyr'] },
    { name: 'BPMN', extensions: ['bpmn'] },
    { name: 'All Files', extensions: ['*'] }
  ]
};

export const SAVE_DIALOG_OPTIONS = {
  title: 'Save Diagram As',
  defaultPath: 'diagram.vyr',
  filters: [
    { name: 'VYR Studio', extensions: ['vyr'] },
    { name: 'BPMN', extensions: ['bpmn'] }
  ]
};

const isPath = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** The document text of whatever form the bridge hands back; a leading BOM is dropped. */
export function decodeFileBytes(data: unknown): string {
  if (typeof data === 'string') return data.replace(/^\uFEFF/, '');
  let bytes: Uint8Array;
  if (data instanceof Uint8Array) bytes = data;
  else if (data instanceof ArrayBuffer) bytes = new Uint8Array(data);
  else if (Array.isArray(data)) bytes = Uint8Array.from(data as number[]);
  else throw new Error('unexpected file contents');
  return decodeDocumentBytes(bytes);
}

export async function readDiagramFile(path: string): Promise<string> {
  return decodeFileBytes(await invoke('plugin:fs|read_text_file', { path }));
}

export async function writeDiagramFile(path: string, text: string): Promise<boolean> {
  try {
    await invoke('plugin:fs|write_text_file', new TextEncoder().encode(text), {
      headers: { path: encodeURIComponent(path) }
    });
    return true;
  } catch {
    return false;
  }
}

export async function openDiagramFile(): Promise<{ path: string; xml: string } | null> {
  const path = await invoke('plugin:dialog|open', { options: OPEN_DIALOG_OPTIONS });
  if (!isPath(path)) return null;
  return { path, xml: await readDiagramFile(path) };
}

export async function saveDiagramFileAs(text: string): Promise<string | null> {
  const path = await invoke('plugin:dialog|save', { options: SAVE_DIALOG_OPTIONS });
  if (!isPath(path)) return null;
  if (!(await writeDiagramFile(path, text))) throw new Error(`could not write ${path}`);
  return path;
}
