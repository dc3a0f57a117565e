import { BpmnModdle } from 'bpmn-moddle';
import { vyrPackage } from '../../src/lib/format/vyrPackage';

export const newModdle = () => new BpmnModdle({ vyr: vyrPackage });

const moddle = newModdle();

/**
 * A diagram element as the canvas hands it to the panels: `type` and a business object.
 * `definition` adds a first event definition of that type.
 */
export function element(
  type: string,
  options: { definition?: string; attrs?: Record<string, unknown> } = {}
) {
  if (type === 'label') return { id: 'L_label', type, businessObject: moddle.create('bpmn:Task') };
  const attrs: Record<string, unknown> = { ...options.attrs };
  if (options.definition) attrs.eventDefinitions = [moddle.create(options.definition)];
  const bo = moddle.create(type, attrs);
  return { id: `${type}_1`, type, businessObject: bo };
}

export const task = (stepType?: string) =>
  element('bpmn:Task', { attrs: stepType === undefined ? {} : { stepType } });
