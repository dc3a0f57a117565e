// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Modeler = { get(name: string): any } | null;

/**
 * Calls `read` after each undo and redo, so that a form shows what the history step left in
 * the element instead of writing its older texts back with the next keystroke. Pending writes
 * were committed before the step ran, so nothing typed is dropped. Returns the unsubscribe.
 */
export function onUndoRedo(modeler: Modeler, read: () => void): () => void {
  const eventBus = modeler?.get('eventBus');
  if (!eventBus) return () => {};
  const listener = ({ trigger }: { trigger?: string }) => {
    if (trigger === 'undo' || trigger === 'redo') read();
  };
  eventBus.on('commandStack.changed', listener);
  return () => eventBus.off('commandStack.changed', listener);
}
