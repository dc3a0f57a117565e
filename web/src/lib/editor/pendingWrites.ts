import CommandStack from 'diagram-js/lib/command/CommandStack';

// Form fields reach the diagram some time after the last keystroke. An undo or redo that ran
// before such a write would take back an older change, and the write landing afterwards would
// empty the redo stack: so every undo and redo commits the waiting writes first.

type Flush = () => void;

// In the order they fall due.
const waiting = new Set<Flush>();

/** Marks a write as waiting until the returned function is called (it ran, or was replaced). */
export function holdPendingWrite(flush: Flush): () => void {
  waiting.add(flush);
  return () => waiting.delete(flush);
}

/** Runs every waiting write now. */
export function flushPendingWrites(): void {
  for (const flush of [...waiting]) flush();
}

class CommittingCommandStack extends CommandStack {
  static $inject = ['eventBus', 'injector'];

  undo(): void {
    flushPendingWrites();
    super.undo();
  }

  redo(): void {
    flushPendingWrites();
    super.redo();
  }
}

/** Replaces the toolkit's command stack: every way to undo or redo goes through it. */
export const pendingWritesModule = {
  commandStack: ['type', CommittingCommandStack]
};
