// The toolkit's reader knows only XML's five predefined entities and skips the document type
// declaration unread: a reference to any other entity (one the document declares itself, one
// from an external DTD, or none at all) would be read as the literal text "&x;" and written back
// escaped, and an attribute default the internal subset declares would be missing from every
// element a conforming reader gives it to. A document that declares entities or attribute
// defaults, or refers to an entity the reader does not know, is refused instead.

// The document is read token by token: one regex over a whole part repeats a group per
// character, and on a long comment or run of whitespace that overflows the regex engine's stack.
// Before the document type declaration: whitespace (a byte-order mark among it), the XML
// declaration, processing instructions and comments; each ends at the first of its closing marks.
const PROLOG_TOKEN = /\s+|<\?[\s\S]*?\?>|<!--[\s\S]*?-->|(<!DOCTYPE)/y;
// The declaration up to its internal subset or its end, quoted literals skipped.
const DOCTYPE_TOKEN = /[^[>"']+|"[^"]*"|'[^']*'|([[>])/y;
// One token of the internal subset: a literal, a comment or a processing instruction (where
// "<!ENTITY" is only text), the start of an entity or attribute-list declaration, the end of a
// declaration, the subset's end, or anything else.
const SUBSET_TOKEN = /("[^"]*"|'[^']*')|<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<!(ENTITY|ATTLIST)\s|(>)|(\])|[^"'<>\]]+|</y;

interface Doctype {
  /** Where what follows the declaration begins; its start when its end cannot be read. */
  end: number;
  declaresEntities: boolean;
  /** An attribute-list declaration holding a literal: a default value, #FIXED or not. */
  declaresAttributeDefaults: boolean;
}

/** The first token from `from` on that holds group 1, or null once a token cannot be read. */
function firstMarked(xml: string, pattern: RegExp, from: number): RegExpExecArray | null {
  pattern.lastIndex = from;
  for (let token = pattern.exec(xml); token; token = pattern.exec(xml)) {
    if (token[1] !== undefined) return token;
  }
  return null;
}

function readDoctype(xml: string): Doctype | null {
  const doctype = firstMarked(xml, PROLOG_TOKEN, 0);
  if (!doctype) return null;
  const read: Doctype = { end: doctype.index, declaresEntities: false, declaresAttributeDefaults: false };
  let mark = firstMarked(xml, DOCTYPE_TOKEN, doctype.index + doctype[0].length);
  if (mark?.[1] === '[') {
    let inAttributeList = false;
    let subsetEnd: number | null = null;
    SUBSET_TOKEN.lastIndex = mark.index + 1;
    for (let token = SUBSET_TOKEN.exec(xml); token; token = SUBSET_TOKEN.exec(xml)) {
      if (token[2] === 'ENTITY') read.declaresEntities = true;
      else if (token[2] === 'ATTLIST') inAttributeList = true;
      else if (token[1] !== undefined && inAttributeList) read.declaresAttributeDefaults = true;
      else if (token[3]) inAttributeList = false;
      else if (token[4]) {
        subsetEnd = SUBSET_TOKEN.lastIndex;
        break;
      }
    }
    mark = subsetEnd === null ? null : firstMarked(xml, DOCTYPE_TOKEN, subsetEnd);
  }
  if (mark?.[1] === '>') read.end = mark.index + 1;
  return read;
}

/** Whether the document type declaration's internal subset declares an entity. */
export function declaresEntities(xml: string): boolean {
  return readDoctype(xml)?.declaresEntities ?? false;
}

/** Whether the internal subset declares a default value for an attribute. */
export function declaresAttributeDefaults(xml: string): boolean {
  return readDoctype(xml)?.declaresAttributeDefaults ?? false;
}

/** Where the document's content begins for a reference scan: after its document type declaration. */
export function afterDoctype(xml: string): number {
  return readDoctype(xml)?.end ?? 0;
}

// Where a reference is only text (comments, CDATA sections, processing instructions), or a
// general entity reference.
const REFERENCE_OR_LITERAL = /<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>|<\?[\s\S]*?\?>|&([A-Za-z_:][\w.:-]*);/g;
const PREDEFINED = new Set(['amp', 'lt', 'gt', 'quot', 'apos']);

function refersToUnknownEntitiesFrom(xml: string, from: number): boolean {
  if (!xml.includes('&', from)) return false;
  REFERENCE_OR_LITERAL.lastIndex = from;
  for (let match = REFERENCE_OR_LITERAL.exec(xml); match; match = REFERENCE_OR_LITERAL.exec(xml)) {
    if (match[1] !== undefined && !PREDEFINED.has(match[1])) return true;
  }
  return false;
}

/**
 * Whether the document refers to an entity other than XML's five predefined ones. The literals
 * of its document type declaration hold no references.
 */
export function refersToUnknownEntities(xml: string): boolean {
  return refersToUnknownEntitiesFrom(xml, afterDoctype(xml));
}

/** Why the toolkit's reader would not give the document back as written, or null. */
export function unreadableReason(xml: string): string | null {
  const doctype = readDoctype(xml);
  if (doctype?.declaresEntities) return 'the document declares entities the editor cannot read as written';
  if (doctype?.declaresAttributeDefaults) return 'the document declares attribute defaults the editor cannot read as written';
  if (refersToUnknownEntitiesFrom(xml, doctype?.end ?? 0)) return 'the document refers to entities the editor cannot read as written';
  return null;
}
