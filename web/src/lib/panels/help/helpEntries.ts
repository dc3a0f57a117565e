export interface HelpField {
  label: string;
  description: string;
}

export interface HelpEntry {
  icon: string;
  title: string;
  description: string;
  fields: HelpField[];
}

// What each kind of element means to the AI reading the workflow, and what its form fields
// are for. The field lists are guidance and need not match the forms one to one.
export const helpEntries: Record<string, HelpEntry> = {
  workflow: {
    icon: "⬡",
    title: "Workflow",
    description:
      "The top-level container for your AI process. It defines the overall goal and metadata that frames every step inside it. The AI uses the workflow description to understand the high-level intent before executing any steps.",
    fields: [
      {
        label: "Name",
        description:
          "The human-readable name of the workflow, shown in the diagram title."
      },
      {
        label: "Version",
        description:
          "A version string (e.g. 1.0) used to track changes over time."
      },
      {
        label: "Description",
        description:
          "A plain-language explanation of what this workflow achieves. The AI reads this to guide its overall execution strategy."
      }
    ]
  },
  step: {
    icon: "□",
    title: "Step",
    description:
      "A general-purpose task in the workflow. Use it when a step doesn't fit a more specific type. The AI will execute the step based purely on its name and description.",
    fields: [
      {
        label: "Name",
        description:
          "A short label identifying what this step does."
      },
      {
        label: "Description",
        description:
          "Instructions for the AI describing what it should do at this step. Be specific about inputs, outputs, and intent."
      }
    ]
  },
  context: {
    icon: "◎",
    title: "Context",
    description:
      "Supplies background knowledge or grounding data that downstream steps can draw on. Context elements do not produce output themselves — they inform the AI's understanding of the surrounding workflow.",
    fields: [
      {
        label: "Name",
        description:
          "A short label for this piece of context."
      },
      {
        label: "Description",
        description:
          "The actual context content: facts, constraints, background, or reference material the AI should keep in mind."
      }
    ]
  },
  dependency: {
    icon: "◈",
    title: "Dependency",
    description:
      "Declares an external library, package, service, or resource the workflow relies on. Documenting dependencies helps the AI generate compatible code and avoid assuming unavailable capabilities.",
    fields: [
      {
        label: "Name",
        description:
          "The dependency identifier (e.g. a package name or service name)."
      },
      {
        label: "Description",
        description:
          "What the dependency is, its version constraints, and how it is used in the workflow."
      }
    ]
  },
  issue: {
    icon: "✕",
    title: "Issue",
    description:
      "Describes a known problem, bug, or constraint that needs to be addressed. The AI will attempt to resolve or work around the issue when it encounters it during execution.",
    fields: [
      {
        label: "Name",
        description:
          "A concise label for the issue."
      },
      {
        label: "Description",
        description:
          "A clear statement of the problem — what is broken, what the expected behaviour is, and any relevant context."
      }
    ]
  },
  model: {
    icon: "▦",
    title: "Model",
    description:
      "Defines a data schema or structured type used by the workflow. The AI uses the model definition to shape inputs and outputs, generate serialisation code, and validate data at runtime.",
    fields: [
      {
        label: "Name",
        description:
          "The name of the data type or schema (e.g. \"UserProfile\")."
      },
      {
        label: "Description",
        description:
          "What this model represents and how it is used in the workflow."
      },
      {
        label: "Properties",
        description:
          "The fields of the model. Each property has a name and a scalar type (str, int, float, bool, date, datetime, list, or dict)."
      }
    ]
  },
  rule: {
    icon: "≡",
    title: "Rule",
    description:
      "Declares a constraint, policy, or business rule that must be respected throughout the workflow. The AI enforces rules when generating outputs and flags violations.",
    fields: [
      {
        label: "Name",
        description:
          "A short identifier for the rule."
      },
      {
        label: "Description",
        description:
          "The rule itself — state it as a clear, verifiable constraint (e.g. \"All prices must include tax\")."
      }
    ]
  },
  persona: {
    icon: "◉",
    title: "Persona",
    description:
      "Defines a role, character, or behavioural identity the AI adopts when executing this step or a group of steps. Use personas to shape tone, expertise level, and decision-making style — for example, a cautious security reviewer, a concise technical writer, or a friendly customer support agent.",
    fields: [
      {
        label: "Name",
        description:
          "A short label for this persona (e.g. \"Security Reviewer\", \"Technical Writer\")."
      },
      {
        label: "Description",
        description:
          "The identity to adopt: role, expertise, communication style, constraints, and any specific behaviours the AI should exhibit."
      }
    ]
  },
  skill: {
    icon: "✦",
    title: "Skill",
    description:
      "Represents a capability the AI can invoke autonomously when it judges the context is appropriate. Skills are higher-level than tools — they describe behaviours rather than concrete implementations.",
    fields: [
      {
        label: "Name",
        description:
          "The name of the skill (e.g. \"summarise\", \"translate\")."
      },
      {
        label: "Description",
        description:
          "What the skill does and when it should be applied. The AI uses this to decide whether to invoke the skill in a given situation."
      }
    ]
  },
  story: {
    icon: "✎",
    title: "Story",
    description:
      "Captures a user story or feature requirement in narrative form. Stories express desired outcomes from an end-user perspective, which the AI uses to prioritise and guide implementation decisions.",
    fields: [
      {
        label: "Name",
        description:
          "A short title for the story (e.g. \"User can reset password\")."
      },
      {
        label: "Description",
        description:
          "The full story, typically in the form \"As a [role] I want [goal] so that [benefit]\", or a plain description of the desired outcome."
      }
    ]
  },
  test: {
    icon: "✓",
    title: "Test",
    description:
      "Specifies a verification criterion or acceptance test for a step or the workflow as a whole. The AI uses test descriptions to validate its outputs and determine whether a step has succeeded.",
    fields: [
      {
        label: "Name",
        description:
          "A short label for the test case."
      },
      {
        label: "Description",
        description:
          "The condition that must be true for the test to pass. State it as a concrete, checkable assertion."
      }
    ]
  },
  tool: {
    icon: "⚙",
    title: "Tool",
    description:
      "Defines a callable function the AI can invoke during execution. Unlike skills, tools have a concrete implementation attached. The AI reads the description to understand what the tool does and when to call it, then executes the code.",
    fields: [
      {
        label: "Name",
        description:
          "The function name the AI will use to call this tool."
      },
      {
        label: "Description",
        description:
          "What the tool does, its parameters, and what it returns. Write this as API documentation so the AI knows exactly how to invoke it."
      },
      {
        label: "Code",
        description:
          "The implementation of the tool. Paste or write the function body here — it will be included verbatim when the workflow is exported."
      }
    ]
  },
  group: {
    icon: "▣",
    title: "Group",
    description:
      "A subprocess container that groups related steps together. The AI treats a group as a logical unit, using its description to understand the collective purpose of the steps inside it.",
    fields: [
      {
        label: "Name",
        description:
          "A short label for the group."
      },
      {
        label: "Description",
        description:
          "What this group accomplishes as a unit. The AI uses this to relate its internal steps to one another and to the broader workflow."
      }
    ]
  },
  connection: {
    icon: "→",
    title: "Connection",
    description:
      "A sequence flow connecting two elements. Connections control execution order. An optional name can serve as a label on the diagram.",
    fields: [
      {
        label: "Name",
        description:
          "An optional label displayed on the connection arrow in the diagram."
      }
    ]
  },
  'start-none': {
    icon: "◉",
    title: "Start",
    description:
      "A plain workflow start with no specific trigger. Execution begins immediately when the workflow is launched. Use this for workflows that are started manually or called directly by another process.",
    fields: [
      {
        label: "Name",
        description:
          "An optional label for the start event shown in the diagram."
      },
      {
        label: "Description",
        description:
          "What initiates this workflow and under what circumstances it is launched."
      }
    ]
  },
  'start-message': {
    icon: "✉",
    title: "Message Start",
    description:
      "Triggered when a specific message is received. Use this when the workflow should begin in response to an event from an external system, service, or another workflow.",
    fields: [
      {
        label: "Name",
        description:
          "An optional label for the start event shown in the diagram."
      },
      {
        label: "Message",
        description:
          "The message name or channel identifier the workflow listens for (e.g. \"order.received\")."
      },
      {
        label: "Description",
        description:
          "What message triggers this workflow, its source, and the expected payload or data it carries."
      }
    ]
  },
  'start-timer': {
    icon: "◷",
    title: "Timer Start",
    description:
      "Triggered at a scheduled time, after a delay, or on a recurring interval. Use this for workflows that run on a schedule — such as nightly jobs, periodic checks, or time-boxed processes.",
    fields: [
      {
        label: "Name",
        description:
          "An optional label for the start event shown in the diagram."
      },
      {
        label: "Timer",
        description:
          "The schedule expression — an ISO 8601 duration (e.g. PT1H), a datetime (e.g. 2026-01-01T09:00:00Z), or a repeating interval (e.g. R/PT24H)."
      },
      {
        label: "Description",
        description:
          "When and why this workflow runs — describe the schedule and its business purpose."
      }
    ]
  },
  'start-conditional': {
    icon: "≋",
    title: "Conditional Start",
    description:
      "Triggered when a boolean expression transitions from false to true. The runtime continuously evaluates the condition and starts the workflow the moment it becomes satisfied.",
    fields: [
      {
        label: "Name",
        description:
          "An optional label for the start event shown in the diagram."
      },
      {
        label: "Condition",
        description:
          "The expression that must become true to trigger the workflow (e.g. \"queue.length > 0\")."
      },
      {
        label: "Description",
        description:
          "What the condition represents and the business scenario that causes it to become true."
      }
    ]
  },
  'start-signal': {
    icon: "△",
    title: "Signal Start",
    description:
      "Triggered by a named broadcast signal. Unlike messages (which target a specific receiver), signals are broadcast to all listeners — multiple workflows can start in response to the same signal.",
    fields: [
      {
        label: "Name",
        description:
          "An optional label for the start event shown in the diagram."
      },
      {
        label: "Signal",
        description:
          "The signal name being listened for (e.g. \"workflow.resume\")."
      },
      {
        label: "Description",
        description:
          "Who broadcasts this signal, under what circumstances, and what the workflow should do when it receives it."
      }
    ]
  },
  end: {
    icon: "◉",
    title: "End Event",
    description:
      "Marks where a workflow path terminates. When an end event is reached the AI considers that branch complete.",
    fields: [
      {
        label: "Name",
        description:
          "An optional label for the end event shown in the diagram."
      }
    ]
  },
  'intermediate-none': {
    icon: "◎",
    title: "Intermediate Event",
    description:
      "A plain mid-flow marker with no specific trigger or emission. Use it to mark a significant milestone, hand-off point, or state transition in the workflow without attaching runtime behaviour.",
    fields: [
      {
        label: "Name",
        description:
          "A label describing the milestone or transition this event represents."
      },
      {
        label: "Description",
        description:
          "What state change or hand-off this event marks in the workflow."
      }
    ]
  },
  'intermediate-message-catch': {
    icon: "✉",
    title: "Message Catch",
    description:
      "Pauses the workflow and waits for a specific message to arrive before continuing. Use it to synchronise with an external system or another workflow that sends a reply or notification.",
    fields: [
      {
        label: "Name",
        description:
          "A label for this wait point shown in the diagram."
      },
      {
        label: "Message",
        description:
          "The message name or channel identifier this event is listening for (e.g. \"payment.confirmed\")."
      },
      {
        label: "Description",
        description:
          "What message is expected, its source, and what data it carries when it arrives."
      }
    ]
  },
  'intermediate-message-throw': {
    icon: "✉",
    title: "Message Throw",
    description:
      "Sends a message to an external system or another workflow and continues immediately without waiting for a reply. Use it to fire-and-forget notifications or trigger downstream processes.",
    fields: [
      {
        label: "Name",
        description:
          "A label for this send point shown in the diagram."
      },
      {
        label: "Message",
        description:
          "The message name or channel being dispatched (e.g. \"notification.send\")."
      },
      {
        label: "Description",
        description:
          "What message is being sent, the intended recipient, and the purpose of the communication."
      }
    ]
  },
  'intermediate-timer': {
    icon: "◷",
    title: "Timer",
    description:
      "Pauses the workflow for a specified duration or until a specific date and time before continuing. Use it to model delays, scheduled waits, or deadline-driven steps.",
    fields: [
      {
        label: "Name",
        description:
          "A label for this delay shown in the diagram."
      },
      {
        label: "Timer",
        description:
          "The wait duration or target time — an ISO 8601 duration (e.g. PT30M for 30 minutes) or a specific datetime (e.g. 2026-06-01T09:00:00Z)."
      },
      {
        label: "Description",
        description:
          "Why the workflow waits here and what should happen when the timer expires."
      }
    ]
  },
  'intermediate-signal-catch': {
    icon: "△",
    title: "Signal Catch",
    description:
      "Pauses the workflow and waits for a named broadcast signal before continuing. Multiple instances or workflows can all resume in response to the same signal.",
    fields: [
      {
        label: "Name",
        description:
          "A label for this wait point shown in the diagram."
      },
      {
        label: "Signal",
        description:
          "The signal name being listened for (e.g. \"pipeline.complete\")."
      },
      {
        label: "Description",
        description:
          "Who broadcasts this signal and what condition causes it to be emitted."
      }
    ]
  },
  'intermediate-signal-throw': {
    icon: "△",
    title: "Signal Throw",
    description:
      "Broadcasts a named signal to all listeners and continues immediately. Any workflow or element subscribed to that signal name will be triggered.",
    fields: [
      {
        label: "Name",
        description:
          "A label for this broadcast point shown in the diagram."
      },
      {
        label: "Signal",
        description:
          "The signal name to broadcast (e.g. \"workflow.notify\")."
      },
      {
        label: "Description",
        description:
          "What the signal means, who should receive it, and what action it is expected to trigger."
      }
    ]
  },
  annotation: {
    icon: "✎",
    title: "Text Annotation",
    description:
      "A free-text note attached to any element in the diagram. Annotations are for human readers — the AI does not process their content during execution.",
    fields: [
      {
        label: "Text",
        description:
          "The note text displayed alongside the annotated element."
      }
    ]
  },
  association: {
    icon: "—",
    title: "Association",
    description:
      "A structural connector linking an annotation or data element to a flow element. Associations are visual only and carry no execution semantics.",
    fields: []
  },
  label: {
    icon: "𝐓",
    title: "Label",
    description:
      "A floating text label attached to a connection or event. Edit the label by double-clicking it directly on the canvas.",
    fields: []
  },
  datastore: {
    icon: "⊞",
    title: "Data Store",
    description:
      "Represents a persistent data store referenced by the workflow. Use it to document where data is read from or written to.",
    fields: [
      {
        label: "Name",
        description:
          "The name of the data store (e.g. a database table or external service name)."
      }
    ]
  },
  dataoutput: {
    icon: "→",
    title: "Data Output Association",
    description:
      "Connects a step to a data store, indicating that the step writes output there. This is a structural connector with no additional properties.",
    fields: []
  },
  groupcategory: {
    icon: "▣",
    title: "Group",
    description:
      "A visual grouping boundary drawn around related elements. Use the name to label what the group represents.",
    fields: [
      {
        label: "Name",
        description:
          "A label displayed on the group boundary in the diagram."
      },
      {
        label: "Description",
        description:
          "What this group represents — the AI uses this to understand the collective purpose of the enclosed elements."
      }
    ]
  },
  'exclusive-gateway': {
    icon: "✕",
    title: "Decision",
    description:
      "Routes execution down exactly one of several outgoing paths. The AI evaluates the conditions on each outgoing connection and follows the first one that is true. Use it to model branching logic, conditional steps, or if/else decisions.",
    fields: [
      {
        label: "Name",
        description:
          "A short label for this decision point (e.g. \"Valid input?\")."
      },
      {
        label: "Description",
        description:
          "The condition or rule that determines which path is taken. The AI reads this to evaluate and route execution correctly."
      }
    ]
  },
  'parallel-gateway': {
    icon: "+",
    title: "Parallel",
    description:
      "Either forks execution into multiple simultaneous branches (when used as a split) or waits for all incoming branches to complete before continuing (when used as a join). All outgoing paths are taken — no conditions are evaluated.",
    fields: [
      {
        label: "Name",
        description:
          "A short label identifying the purpose of this gateway (e.g. \"Fetch in parallel\")."
      },
      {
        label: "Description",
        description:
          "What concurrent work this gateway coordinates. The AI uses this to understand the intent of the parallel branches."
      }
    ]
  }
};
