import type { DiagramEditorApi } from '../../editor/DiagramEditorApi';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Create = { start(event: MouseEvent, shape: any): void };

/**
 * Hangs a new shape on the pointer for the toolkit to place. The pressed button must not keep
 * the keyboard focus: a Space typed next (into a name, say) would press it again and hang a
 * second shape on the pointer. The canvas takes the focus instead, as a press on the canvas
 * gives it, and hands it on to the label editor when the new shape opens one.
 */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export function hangOnPointer(editor: DiagramEditorApi, create: Create, event: MouseEvent, shape: any): void {
  // A press focuses the button only after its handlers have run.
  if (event.type === 'mousedown') event.preventDefault();
  editor.getService('canvas')?.focus?.();
  create.start(event, shape);
}
