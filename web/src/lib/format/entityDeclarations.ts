// The toolkit's reader knows only XML's five predefined entities: a reference to an entity the
// document declares itself would be read as the literal text "&x;" and written back escaped, so
// every such name would change silently. A document that declares entities is refused instead.

// Whitespace, the XML declaration, processing instructions and comments before the document
// type declaration, then that declaration up to its internal subset (quoted literals skipped).
// Each part ends where the first of its closing marks stands, so a miss costs one pass.
const INTERNAL_SUBSET_START =
  /^\uFEFF?(?:\s|<\?(?:[^?]|\?(?!>))*\?>|<!--(?:[^-]|-(?!->))*-->)*<!DOCTYPE(?:[^[>"']|"[^"]*"|'[^']*')*\[/;
// One token of the internal subset: a literal, a comment or a processing instruction (where
// "<!ENTITY" is only text), an entity declaration, the subset's end, or anything else.
const SUBSET_TOKEN = /"[^"]*"|'[^']*'|<!--[\s\S]*?-->|<\?[\s\S]*?\?>|(<!ENTITY\s)|(\])|[^"'<\]]+|</y;

/** Whether the document type declaration's internal subset declares an entity. */
export function declaresEntities(xml: string): boolean {
  const start = INTERNAL_SUBSET_START.exec(xml);
  if (!start) return false;
  SUBSET_TOKEN.lastIndex = start[0].length;
  for (let token = SUBSET_TOKEN.exec(xml); token; token = SUBSET_TOKEN.exec(xml)) {
    if (token[1]) return true;
    if (token[2]) return false;
  }
  return false;
}
