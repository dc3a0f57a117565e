export interface StepTypeStyle {
  label: string;
  glyph: string;
  fill: string;
  stroke: string;
}

/** The step-type vocabulary; "step" is the plain task and the fallback for unknown keys. */
export const stepTypeStyles: Record<string, StepTypeStyle> = {
  step: { label: 'Step', glyph: '\u25A1', fill: '#F8FAFC', stroke: '#64748B' },
  context: { label: 'Context', glyph: '\u25CE', fill: '#FFF7ED', stroke: '#EA580C' },
  tool: { label: 'Tool', glyph: '\u2699', fill: '#FEFCE8', stroke: '#CA8A04' },
  persona: { label: 'Persona', glyph: '\u25C9', fill: '#EEF2FF', stroke: '#4338CA' },
  skill: { label: 'Skill', glyph: '\u2726', fill: '#F5F3FF', stroke: '#7C3AED' },
  dependency: { label: 'Dependency', glyph: '\u25C8', fill: '#EFF6FF', stroke: '#2563EB' },
  model: { label: 'Model', glyph: '\u25A6', fill: '#ECFEFF', stroke: '#0891B2' },
  test: { label: 'Test', glyph: '\u2713', fill: '#F0FDF4', stroke: '#16A34A' },
  rule: { label: 'Rule', glyph: '\u2261', fill: '#FFF1F2', stroke: '#E11D48' },
  story: { label: 'Story', glyph: '\u270E', fill: '#FDF2F8', stroke: '#DB2777' },
  issue: { label: 'Issue', glyph: '\u2715', fill: '#FFFBEB', stroke: '#D97706' }
};

/** The style row for a task's `stepType`, falling back to the plain step. */
export function styleForStepType(stepType: unknown): StepTypeStyle {
  if (typeof stepType === 'string' && stepType && Object.hasOwn(stepTypeStyles, stepType)) {
    return stepTypeStyles[stepType];
  }
  return stepTypeStyles.step;
}
