import { describe, expect, it } from 'vitest';
import { declaresEntities, refersToUnknownEntities } from '../../src/lib/format/entityDeclarations';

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

  // Long enough to overflow the stack of a regex that repeats a group per character.
  const LONG = 10_000_000;
  it.each([
    ['a long comment', `${DECLARATION}<!--${'c'.repeat(LONG)}-->`],
    ['a long run of whitespace', `${DECLARATION}${' '.repeat(LONG)}`],
    ['a long processing instruction', `${DECLARATION}<?pi ${'p'.repeat(LONG)}?>`]
  ])('are read after %s in the prolog', (_, prolog) => {
    expect(declaresEntities(`${prolog}<!DOCTYPE d [<!ENTITY x "v">]>${ROOT}`)).toBe(true);
    expect(declaresEntities(`${prolog}${ROOT}`)).toBe(false);
  });

  it('are read after a long document type declaration', () => {
    const doctype = `<!DOCTYPE d SYSTEM "x.dtd"${' '.repeat(LONG)}`;
    expect(declaresEntities(`${doctype}[<!ENTITY x "v">]>${ROOT}`)).toBe(true);
    expect(declaresEntities(`${doctype}>${ROOT}`)).toBe(false);
  });
});

describe('entity references', () => {
  const doc = (body: string) => `${DECLARATION}<bpmn:definitions xmlns:bpmn="x">${body}</bpmn:definitions>`;
  it.each([
    ['an HTML entity in an attribute', doc('<bpmn:task name="&nbsp;" />')],
    ['an entity of an external DTD in text', `${DECLARATION}<!DOCTYPE d SYSTEM "defs.dtd">${doc('<bpmn:text>&e;</bpmn:text>')}`],
    ['a predefined name in capitals', doc('<bpmn:task name="a &AMP; b" />')],
    ['a reference after a comment, a CDATA section and a processing instruction', doc('<!-- c --><![CDATA[x]]><?p?><bpmn:task name="&x;" />')]
  ])('to an unknown entity are found: %s', (_, xml) => {
    expect(refersToUnknownEntities(xml)).toBe(true);
  });

  it.each([
    ['none', doc('<bpmn:task name="plain" />')],
    ['the five predefined entities and character references', doc('<bpmn:task name="&amp;&lt;&gt;&quot;&apos;&#9;&#x1F600;" />')],
    ['a bare ampersand', doc('<bpmn:task name="a & b" />')],
    ['references inside a comment, a CDATA section and a processing instruction', doc('<!-- &nbsp; --><bpmn:script><![CDATA[a &x; b]]></bpmn:script><?p &y;?>')]
  ])('to an unknown entity are not found in %s', (_, xml) => {
    expect(refersToUnknownEntities(xml)).toBe(false);
  });
});
