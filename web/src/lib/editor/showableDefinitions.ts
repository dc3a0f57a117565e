import { is } from 'bpmn-js/lib/util/ModelUtil';
import { readableXml } from '../format/readableXml';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Definitions = any;

const isShowableRoot = (element: unknown) =>
  is(element, 'bpmn:Process') || is(element, 'bpmn:SubProcess') || is(element, 'bpmn:Collaboration');

/**
 * Why the toolkit's import cannot show these definitions, or null when it can: the checks it
 * makes itself only after clearing the document it shows, in its own words.
 */
export function unshowableReason(definitions: Definitions): string | null {
  const diagram = definitions?.diagrams?.[0];
  if (!diagram) return 'no diagram to display';
  const plane = diagram.plane;
  if (!plane) return `no plane for <${diagram.$type} id="${diagram.id}" />`;
  // Without a plane element the toolkit shows the first process or collaboration.
  const root =
    plane.bpmnElement ??
    (definitions.rootElements ?? []).find((e: unknown) => is(e, 'bpmn:Process') || is(e, 'bpmn:Collaboration'));
  if (!root) return 'no process or collaboration to display';
  if (!isShowableRoot(root)) return `unsupported bpmnElement for <${plane.$type} id="${plane.id}" />`;
  return null;
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Moddle = any;

/**
 * Whether the canvas's import would show this text: read as the import reads it, by the
 * modeller's own model layer, without touching the document the canvas shows.
 */
export async function isShowableText(moddle: Moddle, xml: string): Promise<boolean> {
  try {
    const { rootElement } = await moddle.fromXML(readableXml(xml), 'bpmn:Definitions');
    return unshowableReason(rootElement) === null;
  } catch {
    return false;
  }
}
