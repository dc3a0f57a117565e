import { describe, expect, it } from 'vitest';
import {
  declaresAttributeDefaults,
  declaresEntities,
  refersToUnknownEntities,
  unreadableReason
} from '../../src/lib/format/entityDeclarations';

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

describe('attribute defaults', () => {
  it.each([
    ['a default value', `<!DOCTYPE d [<!ATTLIST bpmn:task bar CDATA "x">]>${ROOT}`, true],
    ['a fixed value in apostrophes', `<!DOCTYPE d [\n<!ATTLIST bpmn:task bar CDATA #FIXED 'x'>\n]>${ROOT}`, true],
    ['a default after an implied attribute of the same list', `<!DOCTYPE d [<!ATTLIST t a CDATA #IMPLIED\n b (on|off) "on">]>${ROOT}`, true],
    ['a default after a list without one', `<!DOCTYPE d [<!ATTLIST t a CDATA #IMPLIED><!ATTLIST u b CDATA "x">]>${ROOT}`, true],
    ['implied and required attributes only', `<!DOCTYPE d [<!ATTLIST t a CDATA #IMPLIED b ID #REQUIRED>]>${ROOT}`, false],
    ['literals of other declarations', `<!DOCTYPE d SYSTEM "d.dtd" [<!NOTATION n PUBLIC "-//n" "n.txt"><!-- <!ATTLIST t a CDATA "x"> -->]>${ROOT}`, false],
    ['a list in a processing instruction', `<!DOCTYPE d [<?p <!ATTLIST t a CDATA "x">?>]>${ROOT}`, false],
    ['no internal subset', `<!DOCTYPE d SYSTEM "<!ATTLIST t a CDATA 'x'>">${ROOT}`, false]
  ])('%s', (_, xml, declared) => {
    expect(declaresAttributeDefaults(xml)).toBe(declared);
  });
});

describe('what the reader refuses', () => {
  const doc = (doctype: string, name = 'plain') =>
    `${DECLARATION}${doctype}<bpmn:definitions xmlns:bpmn="x"><bpmn:task name="${name}" /></bpmn:definitions>`;
  it.each([
    ['an entity declaration', doc('<!DOCTYPE d [<!ENTITY x "v">]>'), /declares entities/],
    ['an attribute default', doc('<!DOCTYPE bpmn:definitions [<!ATTLIST bpmn:task bar CDATA "x">]>'), /declares attribute defaults/],
    ['an unknown entity', doc('', '&nbsp;'), /refers to entities/],
    ['an unknown entity after a document type with a literal', doc('<!DOCTYPE d SYSTEM "d.dtd">', '&e;'), /refers to entities/],
    ['an unknown entity after an internal subset', doc('<!DOCTYPE d [<!ELEMENT d ANY>]>', '&e;'), /refers to entities/],
    ['a system literal holding "&" and ";"', doc('<!DOCTYPE d SYSTEM "https://example.com/d.dtd?a=1&b;c=2">'), null],
    ['a public literal and an apostrophe system literal', doc(`<!DOCTYPE d PUBLIC "-//a&b;//EN" 'd.dtd?x&y;'>`), null],
    ['literals of the internal subset', doc('<!DOCTYPE d SYSTEM "s?a&b;" [<!NOTATION n SYSTEM "n?a&b;">]>'), null],
    ['character references', doc('', '&#38;&#x1F600;&amp;'), null]
  ])('%s', (_, xml, reason) => {
    const found = unreadableReason(xml);
    if (reason === null) expect(found).toBeNull();
    else expect(found).toMatch(reason);
  });
});
