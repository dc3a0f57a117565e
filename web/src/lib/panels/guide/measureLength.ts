/** Gives a draw-in outline its own length as `--len`, so the dash trick fits any shape. */
export function measureLength(node: SVGGeometryElement): void {
  try {
    node.style.setProperty('--len', String(Math.ceil(node.getTotalLength()) + 1));
  } catch {
    // Shapes without geometry yet keep the style sheet's fallback length.
  }
}
