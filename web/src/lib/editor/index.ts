export { default as DiagramEditor } from './DiagramEditor.svelte';
export type { DiagramEditorApi } from './DiagramEditorApi';
export { stepTypeStyles, styleForStepType, type StepTypeStyle } from './stepTypeStyles';
export { default as vyrModelingModule } from './modeling';
