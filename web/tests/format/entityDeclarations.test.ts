import { describe, expect, it } from 'vitest';
import { declaresEntities } from '../../src/lib/format/entityDeclarations';

const ROOT = '\n<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" name="&x;" />';
const DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n';

describe('entity declarations', () => {
  it.each([
    ['a general entity', `${DECLARATION}<!DOCTYPE d [<!ENTITY x "v">]>${ROOT}`],
    ['a parameter entity', `<!DOCTYPE d [\n  <!ENTITY % p "v">\n]>${ROOT}`],
    ['after a byte-order mark, a comment and a processing instruction', `\uFEFF${DECLARATION}<!-- c --><?pi x?>\n<!DOCTYPE d [<!ENTITY x "v">]>${ROOT}`],
    ['after an external identifier whose literal holds brackets', `<!DOCTYPE d SYSTEM "a[1]>.dtd" [<!ENTITY x "v">]>${ROOT}`],
    ['after declarations whose literals and comments hold ] and >', `<!DOCTYPE d [<!ATTLIST a b CDATA "]>"><!-- ] --><!ENTITY x "v">]>${ROOT}`]
  ])('are found: %s', (_, xml) => {
    expect(declaresEntities(xml)).toBe(true);
  });

  it.each([
    ['no document type declaration', `${DECLARATION}${ROOT}`],
    ['a document type without an internal subset', `${DECLARATION}<!DOCTYPE d SYSTEM "x.dtd">${ROOT}`],
    ['an internal subset without entities', `<!DOCTYPE d [<!ELEMENT d ANY><!ATTLIST d name CDATA #IMPLIED>]>${ROOT}`],
    ['"<!ENTITY" in a comment, a literal or a processing instruction', `<!DOCTYPE d [<!-- <!ENTITY x "v"> --><!ATTLIST d n CDATA "<!ENTITY y 'v'>"><?p <!ENTITY z "v">?>]>${ROOT}`],
    ['a declaration after the subset has ended', `<!DOCTYPE d []>${ROOT}<!-- <!DOCTYPE e [<!ENTITY x "v">]> -->`],
    ['a document type declaration inside the root', `${DECLARATION}<d><!-- --><!DOCTYPE e [<!ENTITY x "v">]></d>`]
  ])('are not found in %s', (_, xml) => {
    expect(declaresEntities(xml)).toBe(false);
  });
});
