// The toolkit's reader knows only XML's five predefined entities: a reference to any other entity
// (one the document declares itself, one from an external DTD, or none at all) would be read as
// the literal text "&x;" and written back escaped, so every such name would change silently. A
// document that declares entities, or refers to one the reader does not know, is refused instead.

// The document is read token by token: one regex over a whole part repeats a group per
// character, and on a long comment or run of whitespace that overflows the regex engine's stack.
// Before the document type declaration: whitespace (a byte-order mark among it), the XML
// declaration, processing instructions and comments; each ends at the first of its closing marks.
const PROLOG_TOKEN = /\s+|<\?[\s\S]*?\?>|<!--[\s\S]*?-->|(<!DOCTYPE)/y;
// The declaration up to its internal subset or its end, quoted literals skipped.
const DOCTYPE_TOKEN = /[^[>"']+|"[^"]*"|'[^']*'|([[>])/y;
// One token of the internal subset: a literal, a comment or a processing instruction (where
// "<!ENTITY" is only text), an entity declaration, the subset's end, or anything else.
const SUBSET_TOKEN = /"[^"]*"|'[^']*'|<!--[\s\S]*?-->|<\?[\s\S]*?\?>|(<!ENTITY\s)|(\])|[^"'<\]]+|</y;

/** The first token from `from` on that holds group 1, or null once a token cannot be read. */
function firstMarked(xml: string, pattern: RegExp, from: number): RegExpExecArray | null {
  pattern.lastIndex = from;
  for (let token = pattern.exec(xml); token; token = pattern.exec(xml)) {
    if (token[1] !== undefined) return token;
  }
  return null;
}

/** Whether the document type declaration's internal subset declares an entity. */
export function declaresEntities(xml: string): boolean {
  const doctype = firstMarked(xml, PROLOG_TOKEN, 0);
  if (!doctype) return false;
  const open = firstMarked(xml, DOCTYPE_TOKEN, doctype.index + doctype[0].length);
  if (open?.[1] !== '[') return false;
  SUBSET_TOKEN.lastIndex = open.index + 1;
  for (let token = SUBSET_TOKEN.exec(xml); token; token = SUBSET_TOKEN.exec(xml)) {
    if (token[1]) return true;
    if (token[2]) return false;
  }
  return false;
}

// Where a reference is only text (comments, CDATA sections, processing instructions), or a
// general entity reference.
const REFERENCE_OR_LITERAL = /<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>|<\?[\s\S]*?\?>|&([A-Za-z_:][\w.:-]*);/g;
const PREDEFINED = new Set(['amp', 'lt', 'gt', 'quot', 'apos']);

/** Whether the document refers to an entity other than XML's five predefined ones. */
export function refersToUnknownEntities(xml: string): boolean {
  if (!xml.includes('&')) return false;
  for (const match of xml.matchAll(REFERENCE_OR_LITERAL)) {
    if (match[1] !== undefined && !PREDEFINED.has(match[1])) return true;
  }
  return false;
}

/** Whether the document holds entities the toolkit's reader would not give back as written. */
export function hasUnreadableEntities(xml: string): boolean {
  return declaresEntities(xml) || refersToUnknownEntities(xml);
}
