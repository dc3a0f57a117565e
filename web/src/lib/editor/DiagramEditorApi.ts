/** The operations `DiagramEditor` offers to the page and the creation bars. */
export interface DiagramEditorApi {
  importXml(xml: string): Promise<boolean>;
  getXml(): Promise<string | null>;
  undo(): void;
  redo(): void;
  zoomIn(): void;
  zoomOut(): void;
  fitViewport(): void;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  getService<T = any>(name: string): T | undefined;
}

export const ZOOM_STEP_DELTA = 0.3;
