import { describe, expect, it } from 'vitest';
import { decodeFileBytes } from '../../src/lib/page/fileFunctions';

const bytes = (...values: number[]) => Uint8Array.from(values);

describe('decoding a read file', () => {
  it.each([
    ['text', 'a\u00e9', 'a\u00e9'],
    ['text with a byte-order mark', '\uFEFF<x/>', '<x/>'],
    ['bytes', bytes(0x61, 0xc3, 0xa9), 'a\u00e9'],
    ['bytes with a byte-order mark', bytes(0xef, 0xbb, 0xbf, 0x3c), '<'],
    ['invalid UTF-8', bytes(0x61, 0xff, 0x62), 'a\uFFFDb'],
    ['a JSON list of bytes', [0x6f, 0x6b], 'ok'],
    ['an ArrayBuffer', bytes(0x6f, 0x6b).buffer, 'ok']
  ])('%s', (_, data, text) => {
    expect(decodeFileBytes(data)).toBe(text);
  });

  it('rejects anything else', () => {
    expect(() => decodeFileBytes({ path: '/x' })).toThrow();
  });
});
