import { holdPendingWrite } from '$lib/editor/pendingWrites';
import { debounce } from './debounce';

/**
 * A form's writer: `write` runs once the delay after the last call has passed, or at once when
 * an undo or redo is about to run.
 */
export function formWriter(write: () => void, wait = 300): () => void {
  let release = () => {};
  const later = debounce(() => {
    release();
    write();
  }, wait);
  return () => {
    release();
    release = holdPendingWrite(later.flush);
    later();
  };
}
