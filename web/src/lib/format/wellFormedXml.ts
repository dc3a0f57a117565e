// The toolkit's writer escapes only what keeps markup apart (quotes, <, >, & and line feeds in
// attribute values; <, > and & in text) and has no hook for more. What it leaves raw is either
// no XML at all (C0 controls, U+FFFE, U+FFFF, lone surrogates: no reader accepts the file) or
// changed by every conforming reader (a tab or carriage return in an attribute value reads as a
// space, a carriage return in text as a line feed). Its markup never holds any of these
// characters, so finishing its output touches values and text only.

// Everything outside XML 1.0's Char production; with the u flag a lone surrogate is one code point.
const NOT_XML_CHAR = /[^\t\n\r\u0020-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/gu;
// A tag, its quoted values skipped as a reader skips them, or a carriage return between tags.
const TAG_OR_TEXT_CR = /<(?:[^"'<>]|"[^"]*"|'[^']*')*>|\r/g;
const QUOTED_VALUE = /"[^"]*"|'[^']*'/g;
const VALUE_WHITESPACE = /[\t\r]/g;
const TAB_OR_CR = /[\t\r]/;

const reference = (c: string) => (c === '\t' ? '&#9;' : '&#13;');

/**
 * The writer's serialisation as well-formed XML 1.0 that every reader reads back as it was
 * written: characters XML cannot hold become U+FFFD; tabs and carriage returns in attribute
 * values, and carriage returns in text, become character references.
 */
export function wellFormedXml(serialised: string): string {
  const chars = serialised.replace(NOT_XML_CHAR, '\uFFFD');
  // Most documents hold no tab or carriage return, and most tags none: one scan spares them the
  // pass over every tag and every tag's values.
  if (!TAB_OR_CR.test(chars)) return chars;
  return chars.replace(TAG_OR_TEXT_CR, (match) =>
    match === '\r'
      ? '&#13;'
      : TAB_OR_CR.test(match)
        ? match.replace(QUOTED_VALUE, (value) => value.replace(VALUE_WHITESPACE, reference))
        : match
  );
}
