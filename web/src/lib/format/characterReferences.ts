import { afterDoctype } from './entityDeclarations';

// The toolkit's reader turns a character reference into one UTF-16 unit: a character above
// U+FFFF (&#128512;, &#x1F600;) would lose its high bits and read as another one (U+F600).
// Such references are handed to it as the characters they name instead, which it reads as
// written; in comments, CDATA sections and processing instructions a reference is only text.
const REFERENCE_OR_LITERAL = /<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>|<\?[\s\S]*?\?>|&#(?:([0-9]+)|x([0-9A-Fa-f]+));/g;

const FIRST_SUPPLEMENTARY = 0x10000;
const LAST_CODE_POINT = 0x10ffff;

function named(match: string, decimal: string | undefined, hex: string | undefined): string {
  if (decimal === undefined && hex === undefined) return match;
  const code = decimal !== undefined ? Number.parseInt(decimal, 10) : Number.parseInt(hex as string, 16);
  return code >= FIRST_SUPPLEMENTARY && code <= LAST_CODE_POINT ? String.fromCodePoint(code) : match;
}

/** The document with every character reference above U+FFFF in its content replaced by its character. */
export function resolveSupplementaryReferences(xml: string): string {
  if (!xml.includes('&#')) return xml;
  const content = afterDoctype(xml);
  return xml.slice(0, content) + xml.slice(content).replace(REFERENCE_OR_LITERAL, named);
}
