import RuleProvider from 'diagram-js/lib/features/rules/RuleProvider';
import { is } from 'bpmn-js/lib/util/ModelUtil';

const PRIORITY = 1500;
export const MIN_TASK_WIDTH = 20;
export const MIN_TASK_HEIGHT = 20;

interface Bounds {
  width: number;
  height: number;
}

/** Lets tasks (and every task subtype) be resized, down to 20 by 20. */
export default class CustomRules extends RuleProvider {
  static $inject = ['eventBus'];

  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  constructor(eventBus: any) {
    super(eventBus);
  }

  init(): void {
    // eslint-disable-next-line @typescript-eslint/no-explicit-any
    this.addRule('shape.resize', PRIORITY, ({ shape, newBounds }: { shape: any; newBounds?: Bounds }) => {
      if (!is(shape, 'bpmn:Task')) return undefined; // no verdict: the toolkit decides
      if (!newBounds) return true;
      return newBounds.width >= MIN_TASK_WIDTH && newBounds.height >= MIN_TASK_HEIGHT;
    });
  }
}
