// Figures of the comparison runs and their summary. A run that does not finish in time counts at
// the time limit and is marked: dropping it would leave only the faster runs in the medians.

/** A measured value. */
export const measured = (value) => ({ value, timedOut: false });
/** A run that reached `limit` before it finished. */
export const timedOut = (limit) => ({ value: limit, timedOut: true });

function median(values) {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const count = (figures) => figures.filter((f) => f.timedOut).length;

/** The median over runs; `timedOut` counts the runs taken at the limit. */
export function medianOf(figures) {
  return { value: median(figures.map((f) => f.value)), timedOut: count(figures), ratio: false };
}

/** The median of the per-round ratios `ours[i] / peer[i]`; `timedOut` counts the rounds in which
 *  either run was taken at the limit. */
export function ratioOf(ours, peer) {
  const rounds = ours.map((o, i) => [o, peer[i]]);
  return {
    value: median(rounds.map(([o, p]) => o.value / p.value)),
    timedOut: rounds.filter((pair) => count(pair) > 0).length,
    ratio: true
  };
}

/** A table cell. A median over timed-out runs is a lower bound ("≥"); a ratio over such rounds
 *  may be either bound, so it is only marked. */
export function cellText({ value, timedOut: late, ratio }, digits) {
  if (!Number.isFinite(value)) return '—';
  const text = `${value.toFixed(digits)}${ratio ? ' ×' : ''}`;
  if (!late) return text;
  return `${ratio ? '' : '≥ '}${text} (${late} timed out)`;
}
