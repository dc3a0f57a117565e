import { describe, expect, it } from 'vitest';
import { BpmnModdle } from 'bpmn-moddle';
import { resolveSupplementaryReferences } from '../../src/lib/format/characterReferences';
import { readableXml } from '../../src/lib/format/readableXml';
import { vyrPackage } from '../../src/lib/format/vyrPackage';

const GRIN = '\u{1F600}';
const doc = (body: string) =>
  `<?xml version="1.0" encoding="UTF-8"?>\n<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" id="D">` +
  `<bpmn:process id="P">${body}</bpmn:process></bpmn:definitions>`;

describe('character references above U+FFFF', () => {
  it.each([
    ['decimal in an attribute', '<bpmn:task id="T" name="a&#128512;b" />', `<bpmn:task id="T" name="a${GRIN}b" />`],
    ['hexadecimal in text, either case', '<bpmn:textAnnotation id="A"><bpmn:text>&#x1F600;&#x1f600;</bpmn:text></bpmn:textAnnotation>', `<bpmn:textAnnotation id="A"><bpmn:text>${GRIN}${GRIN}</bpmn:text></bpmn:textAnnotation>`],
    ['the first and the last code point', '<bpmn:task id="T" name="&#65536;&#x10FFFF;" />', '<bpmn:task id="T" name="\u{10000}\u{10FFFF}" />'],
    ['kept below U+10000 and above U+10FFFF', '<bpmn:task id="T" name="&#65535;&#x110000;&#38;" />', '<bpmn:task id="T" name="&#65535;&#x110000;&#38;" />'],
    ['kept in a comment, a CDATA section and a processing instruction', '<!-- &#128512; --><bpmn:script><![CDATA[&#128512;]]></bpmn:script><?p &#128512;?>', '<!-- &#128512; --><bpmn:script><![CDATA[&#128512;]]></bpmn:script><?p &#128512;?>']
  ])('%s', (_, body, expected) => {
    expect(resolveSupplementaryReferences(doc(body))).toBe(doc(expected));
  });

  it('are kept in the literals of the document type declaration', () => {
    const doctype = '<!DOCTYPE d SYSTEM "d.dtd?c=&#128512;" [<!NOTATION n SYSTEM "&#128512;">]>';
    expect(resolveSupplementaryReferences(`${doctype}${doc('<bpmn:task id="T" name="&#128512;" />')}`)).toBe(
      `${doctype}${doc(`<bpmn:task id="T" name="${GRIN}" />`)}`
    );
  });

  it('are read by the toolkit as the characters they name, and written back as those characters', async () => {
    const xml = doc(
      '<bpmn:task id="T" name="&#128512; &#x1F680;" />' +
        '<bpmn:textAnnotation id="A"><bpmn:text>x &#x1F9E0; y</bpmn:text></bpmn:textAnnotation>'
    );
    const moddle = new BpmnModdle({ vyr: vyrPackage });
    const { rootElement } = await moddle.fromXML(readableXml(xml));
    const [task, annotation] = rootElement.rootElements[0].flowElements.concat(rootElement.rootElements[0].artifacts ?? []);
    expect([...task.name].map((c) => c.codePointAt(0))).toEqual([0x1f600, 0x20, 0x1f680]);
    expect(annotation.text).toBe('x \u{1F9E0} y');
    const { xml: written } = await moddle.toXML(rootElement, { format: true });
    expect(written).toContain(`name="${GRIN} \u{1F680}"`);
    expect(written).toContain('<bpmn:text>x \u{1F9E0} y</bpmn:text>');
  });
});
