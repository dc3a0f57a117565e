import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { cellText, measured, medianOf, ratioOf, timedOut } from '../../bench/src/compareFigures.mjs';

const runs = (...values) => values.map((v) => (v === 'late' ? timedOut(60_000) : measured(v)));

describe('the comparison summary', () => {
  const rows = [
    ['a median of measured runs', () => cellText(medianOf(runs(300, 100, 200)), 0), '200'],
    ['a timed-out run counts at the limit, marked', () => cellText(medianOf(runs(100, 'late', 'late')), 0), '≥ 60000 (2 timed out)'],
    ['a timed-out run moves the median up', () => cellText(medianOf(runs(100, 200, 300, 'late')), 0), '≥ 250 (1 timed out)'],
    ['per-round ratios', () => cellText(ratioOf(runs(100, 300, 200), runs(100, 100, 100)), 2), '2.00 ×'],
    ['a round with a timed-out run counts, marked', () => cellText(ratioOf(runs(100, 'late', 300), runs(100, 100, 'late')), 2), '1.00 × (2 timed out)'],
    ['a figure that could not be read', () => cellText(medianOf(runs(NaN)), 0), '—']
  ];
  for (const [name, cell, text] of rows) it(name, () => assert.equal(cell(), text));
});
