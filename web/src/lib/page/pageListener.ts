/** One event listener of the page; the page registers all of them together at start-up. */
export interface PageListener {
  event: string;
  /** "window": events addressed to this window; "any": events addressed to any target. */
  target: 'window' | 'any';
  handler: (payload: unknown) => void | Promise<void>;
}
