export const GUIDE_STEP_COUNT = 5;

export const guideCaptions = [
  'The more context you give each step — names, descriptions, rules — the better your AI outputs become.',
  'Click and drag a Group from the bar at the top onto the canvas. Groups keep related steps organised together.',
  'Drag a Rule into the group. Rules set constraints the AI must follow when generating outputs.',
  'Click the Rule to select it, then open the Properties panel (⌘\\) to give it a name and description.',
  'Save your workflow as a .vyr file and paste it into any LLM or AI agent. The richer your diagram, the more precisely the AI can execute it.'
];
