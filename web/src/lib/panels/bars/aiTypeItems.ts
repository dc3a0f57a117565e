export interface AiTypeItem {
  /** A step type, or "group" for the Group button (an expanded sub-process). */
  stepType: string;
  label: string;
  icon: string;
  stroke: string;
  fill: string;
  tooltip?: string;
  dividerAfter?: boolean;
}

export const aiTypeItems: AiTypeItem[] = [
  { stepType: 'group', label: 'Group', icon: '\u25A3', stroke: '#374151', fill: '#ffffff', dividerAfter: true },
  { stepType: 'context', label: 'Context', icon: '\u25CE', stroke: '#EA580C', fill: '#FFF7ED' },
  { stepType: 'dependency', label: 'Depend', tooltip: 'Dependency', icon: '\u25C8', stroke: '#2563EB', fill: '#EFF6FF' },
  { stepType: 'model', label: 'Model', icon: '\u25A6', stroke: '#0891B2', fill: '#ECFEFF' },
  { stepType: 'rule', label: 'Rule', icon: '\u2261', stroke: '#E11D48', fill: '#FFF1F2', dividerAfter: true },
  { stepType: 'persona', label: 'Persona', icon: '\u25C9', stroke: '#4338CA', fill: '#EEF2FF' },
  { stepType: 'skill', label: 'Skill', icon: '\u2726', stroke: '#7C3AED', fill: '#F5F3FF' },
  { stepType: 'story', label: 'Story', icon: '\u270E', stroke: '#DB2777', fill: '#FDF2F8' },
  { stepType: 'tool', label: 'Tool', icon: '\u2699', stroke: '#CA8A04', fill: '#FEFCE8', dividerAfter: true },
  { stepType: 'issue', label: 'Issue', icon: '\u2715', stroke: '#D97706', fill: '#FFFBEB' },
  { stepType: 'test', label: 'Test', icon: '\u2713', stroke: '#16A34A', fill: '#F0FDF4' }
];

export const GROUP_ITEM = 'group';
