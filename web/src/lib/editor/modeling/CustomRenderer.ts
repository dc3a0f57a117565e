import BaseRenderer from 'diagram-js/lib/draw/BaseRenderer';
import { append as svgAppend, attr as svgAttr, create as svgCreate } from 'tiny-svg';
import { STEP_TEXT_COLOR, styleForStepType } from '../stepTypeStyles';

const PRIORITY = 1500;
const FONT_FAMILY = '-apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Shape = any;

interface BpmnRenderer {
  drawShape(parentGfx: SVGElement, element: Shape): SVGElement;
  getShapePath(element: Shape): string;
}

function marker(attribute: string, x: number, fontSize: string, text: string): SVGElement {
  const node = svgCreate('text', {
    x,
    y: 17,
    fill: STEP_TEXT_COLOR,
    'font-size': fontSize,
    'font-family': FONT_FAMILY,
    'pointer-events': 'none'
  });
  node.setAttribute(attribute, '1');
  node.textContent = text;
  return node;
}

/** Draws plain `bpmn:Task`s in the colours, glyph and label of their step type. */
export default class CustomRenderer extends BaseRenderer {
  static $inject = ['eventBus', 'bpmnRenderer'];

  private readonly bpmnRenderer: BpmnRenderer;

  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  constructor(eventBus: any, bpmnRenderer: BpmnRenderer) {
    super(eventBus, PRIORITY);
    this.bpmnRenderer = bpmnRenderer;
  }

  canRender(element: Shape): boolean {
    return element?.type === 'bpmn:Task';
  }

  drawShape(parentGfx: SVGElement, element: Shape): SVGElement {
    const visual = this.bpmnRenderer.drawShape(parentGfx, element);
    const style = styleForStepType(element.businessObject?.stepType);

    const box = parentGfx.querySelector('rect');
    if (box) svgAttr(box, { fill: style.fill, stroke: style.stroke, 'stroke-width': 2 });

    parentGfx.querySelector('[data-vyr-icon]')?.remove();
    parentGfx.querySelector('[data-vyr-label]')?.remove();

    svgAppend(parentGfx, marker('data-vyr-icon', 7, '12px', style.glyph));
    svgAppend(parentGfx, marker('data-vyr-label', 21, '10px', style.label));
    return visual;
  }

  getShapePath(shape: Shape): string {
    return this.bpmnRenderer.getShapePath(shape);
  }
}
