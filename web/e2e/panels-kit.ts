// Shared by the panel page tests: one document holding every kind of element the panels
// classify, and helpers to open it with a side panel showing.
import type { Locator, Page } from '@playwright/test';
import { expect, type FakeBridge } from './fixtures';
import { mod, savedXml } from './fixtures/page';

const VYR = 'https://vyr.studio/schema/vyr/1.0';

type Shape = { id: string; xml: string; x: number; y: number; w: number; h: number };

const shapes: Shape[] = [];
const edges: { id: string; xml: string; points: [number, number][] }[] = [];

function shape(id: string, xml: string, col: number, row: number, w = 100, h = 80) {
  shapes.push({ id, xml, x: 60 + col * 170, y: 60 + row * 150, w, h });
}
const ev = (id: string, tag: string, body = '', attrs = '') =>
  shape(id, `<bpmn:${tag} id="${id}" name="${id}" ${attrs}>${body}</bpmn:${tag}>`, 0, 0, 36, 36);

// Tasks, row 0.
shape('Task_Plain', '<bpmn:task id="Task_Plain" name="Plain" vyr:notes="plain notes" />', 0, 0);
shape(
  'Task_Tool',
  '<bpmn:task id="Task_Tool" name="Fetch" vyr:stepType="tool" vyr:notes="fetches" vyr:code="fetch()" />',
  1,
  0
);
shape(
  'Task_Model',
  `<bpmn:task id="Task_Model" name="User" vyr:stepType="model"><bpmn:extensionElements>
    <vyr:properties><vyr:property name="id" type="int" /><vyr:property name="tags" type="list" /></vyr:properties>
  </bpmn:extensionElements></bpmn:task>`,
  2,
  0
);
shape('Task_Odd', '<bpmn:task id="Task_Odd" vyr:stepType="ai" />', 3, 0);
shape('Task_Rule', '<bpmn:task id="Task_Rule" vyr:stepType="rule" />', 4, 0);
shape('UserTask_1', '<bpmn:userTask id="UserTask_1" name="Review" />', 5, 0);

// Events, rows 1 and 2 (placed by index).
const events: [string, string, string, string?][] = [
  ['Start_None', 'startEvent', '', 'notes="entry" code="kept"'],
  ['Start_Message', 'startEvent', '<bpmn:messageEventDefinition />', 'notes="why" code="order.received"'],
  ['Start_Timer', 'startEvent', '<bpmn:timerEventDefinition />'],
  ['Start_Conditional', 'startEvent', '<bpmn:conditionalEventDefinition><bpmn:condition xsi:type="bpmn:tFormalExpression" /></bpmn:conditionalEventDefinition>'],
  ['Start_Signal', 'startEvent', '<bpmn:signalEventDefinition />'],
  ['End_Message', 'endEvent', '<bpmn:messageEventDefinition />'],
  ['Throw_None', 'intermediateThrowEvent', ''],
  ['Throw_Message', 'intermediateThrowEvent', '<bpmn:messageEventDefinition />'],
  ['Throw_Signal', 'intermediateThrowEvent', '<bpmn:signalEventDefinition />'],
  ['Catch_Message', 'intermediateCatchEvent', '<bpmn:messageEventDefinition />'],
  ['Catch_Timer', 'intermediateCatchEvent', '<bpmn:timerEventDefinition />'],
  ['Catch_Signal', 'intermediateCatchEvent', '<bpmn:signalEventDefinition />'],
  ['Catch_Conditional', 'intermediateCatchEvent', '<bpmn:conditionalEventDefinition><bpmn:condition xsi:type="bpmn:tFormalExpression" /></bpmn:conditionalEventDefinition>']
];
events.forEach(([id, tag, body, attrs], i) => {
  ev(id, tag, body, attrs);
  const s = shapes[shapes.length - 1];
  s.x = 80 + (i % 7) * 140;
  s.y = 240 + Math.floor(i / 7) * 110;
});

// Gateways, containers and artefacts, row 3 and below.
const place = (id: string, xml: string, x: number, y: number, w: number, h: number) =>
  shapes.push({ id, xml, x, y, w, h });
place('Gateway_X', '<bpmn:exclusiveGateway id="Gateway_X" />', 80, 480, 50, 50);
place('Gateway_P', '<bpmn:parallelGateway id="Gateway_P" />', 200, 480, 50, 50);
place('Gateway_I', '<bpmn:inclusiveGateway id="Gateway_I" />', 320, 480, 50, 50);
place(
  'Sub_1',
  '<bpmn:subProcess id="Sub_1" name="Billing" notes="bills" />',
  440,
  450,
  200,
  120
);
place('Store_1', '<bpmn:dataStoreReference id="Store_1" name="Orders" />', 840, 480, 50, 50);
place(
  'Note_1',
  '<bpmn:textAnnotation id="Note_1"><bpmn:text>remember</bpmn:text></bpmn:textAnnotation>',
  620,
  620,
  100,
  30
);
place(
  'Group_1',
  '<bpmn:group id="Group_1" categoryValueRef="CategoryValue_1" notes="grouped" />',
  60,
  600,
  220,
  120
);
place('Task_Writer', '<bpmn:task id="Task_Writer" name="Writer" />', 620, 465, 100, 80);

edges.push({
  id: 'Flow_1',
  xml: '<bpmn:sequenceFlow id="Flow_1" name="next" sourceRef="Task_Plain" targetRef="Task_Tool" />',
  points: [
    [160, 100],
    [230, 100]
  ]
});
edges.push({
  id: 'Assoc_1',
  xml: '<bpmn:association id="Assoc_1" sourceRef="Note_1" targetRef="Task_Writer" />',
  points: [
    [670, 620],
    [670, 545]
  ]
});

// The data association of a task sits inside the task element.
const writerOut =
  '<bpmn:dataOutputAssociation id="Out_1"><bpmn:targetRef>Store_1</bpmn:targetRef></bpmn:dataOutputAssociation>';
const writerIn =
  '<bpmn:dataInputAssociation id="In_1"><bpmn:sourceRef>Store_1</bpmn:sourceRef></bpmn:dataInputAssociation>';

function documentXml(): string {
  const flowXml = shapes
    .map((s) =>
      s.id === 'Task_Writer'
        ? `<bpmn:task id="Task_Writer" name="Writer">${writerIn}${writerOut}</bpmn:task>`
        : s.xml
    )
    .filter((_, i) => !['Note_1', 'Group_1'].includes(shapes[i].id))
    .join('\n');
  const di = shapes
    .map(
      (s) =>
        `<bpmndi:BPMNShape id="${s.id}_di" bpmnElement="${s.id}"${s.id === 'Sub_1' ? ' isExpanded="true"' : ''}>` +
        `<dc:Bounds x="${s.x}" y="${s.y}" width="${s.w}" height="${s.h}" /></bpmndi:BPMNShape>`
    )
    .join('\n');
  const edge = (id: string, points: [number, number][]) =>
    `<bpmndi:BPMNEdge id="${id}_di" bpmnElement="${id}">` +
    points.map(([x, y]) => `<di:waypoint x="${x}" y="${y}" />`).join('') +
    '</bpmndi:BPMNEdge>';
  return `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" xmlns:vyr="${VYR}" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" id="Definitions_1" targetNamespace="https://vyr.studio/workflow">
<bpmn:category id="Category_1"><bpmn:categoryValue id="CategoryValue_1" value="Team" /></bpmn:category>
<bpmn:process id="Process_1" name="Everything" isExecutable="false">
${flowXml}
${edges.map((e) => e.xml).join('\n')}
${shapes.find((s) => s.id === 'Note_1')!.xml}
${shapes.find((s) => s.id === 'Group_1')!.xml}
</bpmn:process>
<bpmndi:BPMNDiagram id="BPMNDiagram_1"><bpmndi:BPMNPlane id="BPMNPlane_1" bpmnElement="Process_1">
${di}
${edges.map((e) => edge(e.id, e.points)).join('\n')}
${edge('Out_1', [[720, 490], [840, 490]])}
${edge('In_1', [[840, 520], [720, 520]])}
</bpmndi:BPMNPlane></bpmndi:BPMNDiagram>
</bpmn:definitions>`;
}

export const EVERYTHING_PATH = '/home/u/everything.vyr';
export const everythingXml = documentXml();

export interface OpenOptions {
  panel?: 'properties' | 'library' | null;
  /** Document loaded as the window's pending file. */
  xml?: string;
  guideSeen?: boolean;
  responses?: Parameters<FakeBridge['install']>[0] extends infer C
    ? C extends { responses?: infer R }
      ? R
      : never
    : never;
}

/** Opens the editor with a side panel open and, by default, the everything document loaded. */
export async function openWithPanel(page: Page, bridge: FakeBridge, options: OpenOptions = {}) {
  const { panel = 'properties', xml = everythingXml, guideSeen = true } = options;
  await page.addInitScript(
    ([activePanel, seen]) => {
      // Only the first navigation is primed, so a reload sees what the page stored.
      if (sessionStorage.getItem('primed')) return;
      sessionStorage.setItem('primed', '1');
      localStorage.setItem(
        'diagram-app-state',
        JSON.stringify({ recentFiles: [], activePanel, zoom: 1 })
      );
      if (seen) localStorage.setItem('vyr-guide-seen', '1');
    },
    [panel, guideSeen] as const
  );
  await bridge.install({
    files: xml ? { [EVERYTHING_PATH]: xml } : {},
    responses: {
      ...(xml ? { get_pending_file: { value: EVERYTHING_PATH } } : {}),
      ...(options.responses ?? {})
    }
  });
  await page.goto('/');
  await bridge.started(13);
  if (xml) await expect(page.locator('.status-path')).toHaveText(EVERYTHING_PATH);
}

export function elementOnCanvas(page: Page, id: string): Locator {
  return page.locator(`.editor-container [data-element-id="${id}"]`);
}

/** Clicks an element on the canvas; groups and sub-processes take clicks on their border. */
export async function select(page: Page, id: string): Promise<void> {
  const target = elementOnCanvas(page, id);
  const box = (await target.boundingBox())!;
  if (id.startsWith('Group_') || id.startsWith('Sub_')) {
    await page.mouse.click(box.x + 3, box.y + box.height / 2);
  } else {
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
}

/** Clicks an empty spot of the canvas, which selects the process. */
export async function selectCanvas(page: Page): Promise<void> {
  const box = (await page.locator('.editor-container').boundingBox())!;
  await page.mouse.click(box.x + box.width - 30, box.y + box.height - 60);
}

export async function undo(page: Page): Promise<void> {
  await page.keyboard.press(`${mod}+z`);
}

export { savedXml, mod };

/** The start tag of the element with this id in a saved document. */
export function startTag(xml: string, id: string): string {
  const match = xml.match(new RegExp(`<[^<>]*\\sid="${id}"[^<>]*>`));
  return match ? match[0] : '';
}

/** Waits out the forms' debounce. */
export const settle = (page: Page) => page.waitForTimeout(450);
