// A workflow of `count` elements: count/2 tasks in a grid (step types mixed, as the editor
// draws them) chained by count/2 sequence flows.
const STEP_TYPES = ['', 'context', 'tool', 'persona', 'skill', 'dependency', 'model', 'test', 'rule', 'story', 'issue'];

export function generateDiagram(count = 2000) {
  const tasks = count / 2;
  const columns = 25;
  const pos = (i) => ({ x: 100 + (i % columns) * 160, y: 100 + Math.floor(i / columns) * 140 });
  const process = [];
  const di = [];
  for (let i = 0; i < tasks; i++) {
    const step = STEP_TYPES[i % STEP_TYPES.length];
    const attr = step ? ` vyr:stepType="${step}" vyr:notes="Step ${i}&#10;second line"` : '';
    process.push(`<bpmn:task id="Task_${i}" name="Task ${i}"${attr} />`);
    const { x, y } = pos(i);
    di.push(`<bpmndi:BPMNShape id="Task_${i}_di" bpmnElement="Task_${i}"><dc:Bounds x="${x}" y="${y}" width="100" height="80" /></bpmndi:BPMNShape>`);
  }
  for (let i = 0; i < tasks; i++) {
    const from = i;
    const to = (i + 1) % tasks;
    process.push(`<bpmn:sequenceFlow id="Flow_${i}" sourceRef="Task_${from}" targetRef="Task_${to}" />`);
    const a = pos(from);
    const b = pos(to);
    di.push(
      `<bpmndi:BPMNEdge id="Flow_${i}_di" bpmnElement="Flow_${i}"><di:waypoint x="${a.x + 100}" y="${a.y + 40}" /><di:waypoint x="${b.x}" y="${b.y + 40}" /></bpmndi:BPMNEdge>`
    );
  }
  return workflowDocument({ name: 'Benchmark', flow: process, diagram: di });
}

/**
 * A workflow document of one process: `flow` holds its elements, `diagram` their shapes and
 * edges, one line each; `name` names the process when given.
 */
export function workflowDocument({ flow, diagram, name }) {
  // Only edges need the DI namespace, for their waypoints.
  const di = diagram.some((line) => line.includes('<di:')) ? ' xmlns:di="http://www.omg.org/spec/DD/20100524/DI"' : '';
  return `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC"${di} xmlns:vyr="https://vyr.studio/schema/vyr/1.0" id="Definitions_1" targetNamespace="https://vyr.studio/workflow">
  <bpmn:process id="Process_1"${name === undefined ? '' : ` name="${name}"`} isExecutable="false">
    ${flow.join('\n    ')}
  </bpmn:process>
  <bpmndi:BPMNDiagram id="BPMNDiagram_1">
    <bpmndi:BPMNPlane id="BPMNPlane_1" bpmnElement="Process_1">
      ${diagram.join('\n      ')}
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn:definitions>
`;
}
