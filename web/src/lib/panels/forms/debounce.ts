export interface Debounced<A extends unknown[]> {
  (...args: A): void;
  /** Runs a pending call now, with its arguments; does nothing when none is pending. */
  flush(): void;
}

/** Trailing-edge debounce: every call restarts the timer; the function runs once it expires. */
export function debounce<A extends unknown[]>(fn: (...args: A) => void, wait = 300): Debounced<A> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let pendingArgs: A;
  const run = () => {
    timer = undefined;
    fn(...pendingArgs);
  };
  const debounced = (...args: A): void => {
    if (timer !== undefined) clearTimeout(timer);
    pendingArgs = args;
    timer = setTimeout(run, wait);
  };
  debounced.flush = () => {
    if (timer === undefined) return;
    clearTimeout(timer);
    run();
  };
  return debounced;
}
