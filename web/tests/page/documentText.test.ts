import { describe, expect, it } from 'vitest';
import { decodeDocumentBytes } from '../../src/lib/page/documentText';

const latin1 = (text: string) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const utf8 = (text: string) => new TextEncoder().encode(text);
const join = (...parts: Uint8Array[]) => Uint8Array.from(parts.flatMap((p) => [...p]));
/** The text's UTF-16 code units as byte pairs, after a byte-order mark. */
function utf16(text: string, bigEndian = false): Uint8Array {
  const marked = '\uFEFF' + text;
  const units = Array.from({ length: marked.length }, (_, i) => marked.charCodeAt(i));
  return Uint8Array.from(units.flatMap((u) => (bigEndian ? [u >> 8, u & 0xff] : [u & 0xff, u >> 8])));
}
const declaring = (encoding: string, quote = '"') =>
  `<?xml version="1.0" encoding=${quote}${encoding}${quote}?>\n<x name="`;

describe('decoding a document file', () => {
  it.each([
    ['valid UTF-8 that declares ISO-8859-1 reads as UTF-8', utf8(`${declaring('ISO-8859-1')}Tâche été"/>`), 'Tâche été'],
    ['Latin-1 bytes that declare ISO-8859-1', latin1(`${declaring('ISO-8859-1')}Tâche été"/>`), 'Tâche été'],
    ['Latin-1 bytes that declare latin1 in single quotes', latin1(`${declaring('latin1', "'")}Tâche"/>`), 'Tâche'],
    // Node decodes windows-1252 as ISO-8859-1 (the web view does not), so its 0x80-0x9F row
    // is checked with windows-1250, whose euro sign sits at 0x80 as well.
    ['windows-1252 bytes', latin1(`${declaring('windows-1252')}Crème brûlée"/>`), 'Crème brûlée'],
    ['windows-1250 bytes', join(latin1(declaring('windows-1250')), Uint8Array.of(0x80, 0x20, 0x8a, 0x6b), latin1('"/>')), '€ Šk'],
    ['a multi-byte legacy encoding', join(latin1(declaring('Shift_JIS')), Uint8Array.of(0x93, 0xfa, 0x96, 0x7b), latin1('"/>')), '日本'],
    ['an encoding the web view does not know', latin1(`${declaring('x-unknown-1')}Tâche"/>`), 'T\uFFFDche'],
    ['invalid bytes that declare UTF-8', latin1(`${declaring('UTF-8')}Tâche"/>`), 'T\uFFFDche'],
    ['invalid bytes without a declaration', latin1('<x name="Tâche"/>'), 'T\uFFFDche'],
    ['a declaration that is not at the start', latin1(` ${declaring('ISO-8859-1')}Tâche"/>`), 'T\uFFFDche'],
    ['a byte-order mark says UTF-8 whatever is declared', join(Uint8Array.of(0xef, 0xbb, 0xbf), latin1(`${declaring('ISO-8859-1')}Tâche"/>`)), 'T\uFFFDche'],
    ['UTF-16 named in ASCII', latin1(`${declaring('UTF-16')}Tâche"/>`), 'T\uFFFDche'],
    ['an encoding decoded as one replacement character', latin1(`${declaring('ISO-2022-KR')}Tâche"/>`), 'T\uFFFDche'],
    ['UTF-16 little-endian by its byte-order mark', utf16(`${declaring('UTF-16')}Tâche \u{1F600}"/>`), 'Tâche \u{1F600}'],
    ['UTF-16 big-endian by its byte-order mark', utf16(`${declaring('UTF-16')}Tâche \u{1F600}"/>`, true), 'Tâche \u{1F600}'],
    ['a large Latin-1 file', latin1(`${declaring('ISO-8859-1')}T${'â'.repeat(300_000)}"/>`), `T${'â'.repeat(300_000)}`]
  ])('%s', (_, bytes, name) => {
    const text = decodeDocumentBytes(bytes);
    expect(text.match(/name="([^"]*)"/)?.[1]).toBe(name);
    expect(text.endsWith('"/>')).toBe(true);
  });
});
