import BaseRenderer from 'diagram-js/lib/draw/BaseRenderer';
import { styleForStepType } from '../stepTypeStyles';

const PRIORITY = 1500;

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Shape = any;

interface BpmnRenderer {
  drawShape(parentGfx: SVGElement, element: Shape): SVGElement;
  getShapePath(element: Shape): string;
}

const SVG_NS = 'http://www.w3.org/2000/svg';

// Runs once per task on every import, so it stays lean: plain DOM calls, and the shared look
// (font, size, colour, no pointer events) comes from the style sheet's [data-vyr-*] rules
// rather than from a style declaration on every node.
function marker(attribute: string, x: string, text: string): SVGElement {
  const node = document.createElementNS(SVG_NS, 'text');
  node.setAttribute('x', x);
  node.setAttribute('y', '17');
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

    // The toolkit paints the box through inline styles, so ours go there too.
    const box = parentGfx.querySelector('rect');
    if (box) {
      box.style.fill = style.fill;
      box.style.stroke = style.stroke;
      box.style.strokeWidth = '2px';
    }

    parentGfx.querySelector('[data-vyr-icon]')?.remove();
    parentGfx.querySelector('[data-vyr-label]')?.remove();

    parentGfx.append(marker('data-vyr-icon', '7', style.glyph), marker('data-vyr-label', '21', style.label));
    return visual;
  }

  getShapePath(shape: Shape): string {
    return this.bpmnRenderer.getShapePath(shape);
  }
}
