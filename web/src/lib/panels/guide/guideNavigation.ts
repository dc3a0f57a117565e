import { GUIDE_STEP_COUNT } from './guideCaptions';

export type GuideAction = { kind: 'go'; step: number } | { kind: 'close' } | { kind: 'none' };

/** What a key press does on a guide step; only the key value counts, modifiers do not. */
export function guideActionForKey(key: string, step: number): GuideAction {
  switch (key) {
    case 'ArrowRight':
      return nextAction(step);
    case 'ArrowLeft':
      return backAction(step);
    case 'Escape':
      return { kind: 'close' };
    default:
      return { kind: 'none' };
  }
}

export function nextAction(step: number): GuideAction {
  return step < GUIDE_STEP_COUNT ? { kind: 'go', step: step + 1 } : { kind: 'close' };
}

export function backAction(step: number): GuideAction {
  return step > 1 ? { kind: 'go', step: step - 1 } : { kind: 'none' };
}
