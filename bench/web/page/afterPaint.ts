/** Resolves once the frame that shows the current DOM has been produced: the second
 *  animation frame only starts after the first one has been rendered. */
export function afterPaint(): Promise<void> {
  return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));
}
