import type { PanelElement } from './elementKind';

export type HeaderKind = 'step' | 'gateway' | 'start' | 'intermediate' | 'label';

/** Which header the panel shows: a type select or a plain label. */
export function headerKindFor(element: PanelElement): HeaderKind {
  switch (element?.type) {
    case 'bpmn:Task':
      return 'step';
    case 'bpmn:ExclusiveGateway':
    case 'bpmn:ParallelGateway':
      return 'gateway';
    case 'bpmn:StartEvent':
      return 'start';
    case 'bpmn:IntermediateThrowEvent':
    case 'bpmn:IntermediateCatchEvent':
      return 'intermediate';
    default:
      return 'label';
  }
}
