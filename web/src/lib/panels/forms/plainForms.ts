// The plain element forms: which fields each shows, in order, and how it writes them.

export type FieldKey = 'name' | 'notes' | 'code' | 'text';

export interface FormField {
  key: FieldKey;
  label: string;
  placeholder: string;
  /** Lines of the textarea; absent for a one-line field. */
  rows?: number;
  monospace?: boolean;
}

/**
 * task: the vyr task attributes, null when empty.
 * attrs: the unprefixed attributes of other elements, removed when empty.
 * group: the label through updateLabel, then the description.
 * plain: every field written as typed.
 */
export type WriteMode = 'task' | 'attrs' | 'group' | 'plain';

/** A plain form's table of fields, in order, and the rule by which it writes them. */
export interface PlainFormFields {
  write: WriteMode;
  fields: FormField[];
}

const name = (placeholder: string): FormField => ({ key: 'name', label: 'Name', placeholder });
const description = (placeholder: string, rows: number): FormField => ({
  key: 'notes',
  label: 'Description',
  placeholder,
  rows
});
const trigger = (label: string, placeholder: string): FormField => ({
  key: 'code',
  label,
  placeholder
});

const taskForm = (noun: string, text: string, ...extra: FormField[]): PlainFormFields => ({
  write: 'task',
  fields: [name(`${noun} name`), description(text, 6), ...extra]
});

const startForm = (text: string, ...triggerField: FormField[]): PlainFormFields => ({
  write: 'attrs',
  fields: [name('Start event name'), ...triggerField, description(text, 4)]
});

const intermediateForm = (text: string, ...triggerField: FormField[]): PlainFormFields => ({
  write: 'attrs',
  fields: [name('Intermediate event name'), ...triggerField, description(text, 4)]
});

const GROUP_DESCRIPTION =
  'What is the purpose of this group? The AI will use this to relate the steps within it.';

export const plainForms = {
  StepForm: taskForm(
    'Step',
    'What should this step do? The AI will interpret this to execute it.'
  ),
  ContextForm: taskForm(
    'Context',
    'What context does this provide? The AI will treat this as grounding for downstream steps.'
  ),
  ToolForm: taskForm(
    'Tool',
    'What does this tool do and what does it return? The AI will use this to invoke it.',
    {
      key: 'code',
      label: 'Code',
      placeholder: 'Paste or write the implementation code for this tool…',
      rows: 8,
      monospace: true
    }
  ),
  PersonaForm: taskForm(
    'Persona',
    "Describe this persona's role, tone, and behaviour. The AI will adopt this identity when executing steps associated with it."
  ),
  SkillForm: taskForm(
    'Skill',
    'What does this skill do? The AI will invoke it when the context matches.'
  ),
  DependencyForm: taskForm(
    'Dependency',
    'What is this dependency and how is it used? The AI will reference this during execution.'
  ),
  TestForm: taskForm(
    'Test',
    'What should pass at this step? The AI will use this to verify the result.'
  ),
  RuleForm: taskForm(
    'Rule',
    'What constraint applies here? The AI will enforce this when generating outputs.'
  ),
  StoryForm: taskForm('Story', 'What outcome is needed? The AI will use this to implement it.'),
  IssueForm: taskForm(
    'Issue',
    'What problem needs to be resolved? The AI will use this to address it.'
  ),

  StartEventForm: startForm(
    'What triggers this workflow? Describe the initiating condition or entry point.'
  ),
  MessageStartForm: startForm(
    'What message triggers this workflow? Describe the message source and its expected payload.',
    trigger('Message', 'e.g. order.received')
  ),
  TimerStartForm: startForm(
    'When should this workflow start? Describe the schedule, interval, or deadline.',
    trigger('Timer', 'e.g. R/PT1H or 2026-01-01T09:00:00Z')
  ),
  ConditionalStartForm: startForm(
    'What condition must become true to start this workflow? Describe the expression and its context.',
    trigger('Condition', 'e.g. queue.length > 0')
  ),
  SignalStartForm: startForm(
    'What signal starts this workflow? Describe who broadcasts it and under what circumstances.',
    trigger('Signal', 'e.g. workflow.resume')
  ),
  IntermediateEventForm: intermediateForm(
    'What does this intermediate event signify? Describe the state transition or milestone it marks.'
  ),
  MessageCatchForm: intermediateForm(
    'What message is this event waiting to receive? Describe the source and expected payload.',
    trigger('Message', 'e.g. order.confirmed')
  ),
  MessageThrowForm: intermediateForm(
    'What message is this event sending? Describe the target and the content being dispatched.',
    trigger('Message', 'e.g. notification.send')
  ),
  TimerCatchForm: intermediateForm(
    'How long does the workflow pause here? Describe the delay, deadline, or schedule.',
    trigger('Timer', 'e.g. PT30M or 2026-06-01T09:00:00Z')
  ),
  SignalCatchForm: intermediateForm(
    'What signal is this event waiting for? Describe who broadcasts it and what it indicates.',
    trigger('Signal', 'e.g. pipeline.complete')
  ),
  SignalThrowForm: intermediateForm(
    'What signal is this event broadcasting? Describe who should receive it and what action it triggers.',
    trigger('Signal', 'e.g. workflow.notify')
  ),

  DecisionForm: {
    write: 'attrs',
    fields: [
      name('Decision name'),
      description(
        'What condition determines which path is taken? The AI will evaluate this to route execution.',
        4
      )
    ]
  },
  ParallelGatewayForm: {
    write: 'attrs',
    fields: [
      name('Parallel gateway name'),
      description(
        'What parallel branches does this gateway split into, or synchronise? The AI will use this to coordinate concurrent execution.',
        4
      )
    ]
  },
  SubProcessForm: {
    write: 'attrs',
    fields: [name('Group name'), description(GROUP_DESCRIPTION, 6)]
  },
  DataStoreForm: {
    write: 'attrs',
    fields: [
      name('Data store name'),
      description(
        'What data does this store hold? The AI will reference this when reading or writing.',
        6
      )
    ]
  },
  GroupForm: {
    write: 'group',
    fields: [name('Group name'), description(GROUP_DESCRIPTION, 6)]
  },
  EndEventForm: { write: 'plain', fields: [name('End event name')] },
  ConnectionForm: { write: 'plain', fields: [name('Connection name')] },
  AnnotationForm: {
    write: 'plain',
    fields: [{ key: 'text', label: 'Text', placeholder: 'Annotation text', rows: 4 }]
  },
  EmptyForm: { write: 'plain', fields: [] }
} satisfies Record<string, PlainFormFields>;

export type PlainFormName = keyof typeof plainForms;

export function isPlainForm(name: string): name is PlainFormName {
  return Object.hasOwn(plainForms, name);
}
