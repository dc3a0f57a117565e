import { stepTypeOf, type PanelElement } from '../properties/elementKind';
import { classifyElement } from '../properties/elementClass';

/**
 * The help entry for an element; null for kinds the help does not document. Help follows the
 * step type stored on the element.
 */
export function helpKeyFor(element: PanelElement): string | null {
  return classifyElement(element, stepTypeOf(element));
}
