import { describe, expect, it } from 'vitest';
import { JSDOM } from 'jsdom';
import { BpmnModdle } from 'bpmn-moddle';
import { VYR_NAMESPACE_URI, vyrPackage } from '../../src/lib/format/vyrPackage';
import { wellFormedXml } from '../../src/lib/format/wellFormedXml';

const BPMN = 'http://www.omg.org/spec/BPMN/20100524/MODEL';
const DOCUMENT = `<bpmn:definitions xmlns:bpmn="${BPMN}" xmlns:vyr="${VYR_NAMESPACE_URI}" id="D">
  <bpmn:process id="P"><bpmn:task id="T" /><bpmn:startEvent id="S" /><bpmn:textAnnotation id="N" /></bpmn:process>
</bpmn:definitions>`;

// jsdom's XML parser is a conforming one: it refuses what is not XML 1.0 and normalises
// attribute values and line ends as every reader must.
const { DOMParser } = new JSDOM('').window;
function strictlyRead(xml: string): Document {
  const document = new DOMParser().parseFromString(xml, 'application/xml');
  const error = document.getElementsByTagName('parsererror')[0];
  if (error) throw new Error(`not well-formed: ${error.textContent}`);
  return document;
}
// bpmn-moddle ships no declarations: its instances are typed through the class.
type Moddle = InstanceType<typeof BpmnModdle>;
const byId = (document: Document, id: string) =>
  [...document.getElementsByTagName('*')].find((e) => e.getAttribute('id') === id)!;

// Where a field's text lands: a declared attribute, an undeclared one, element text, body text.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Flow = { task: any; start: any; note: any; process: any };
type Place = [
  where: string,
  set: (flow: Flow, value: string, moddle: Moddle) => void,
  readStrictly: (document: Document) => string | null,
  readBack: (flow: Flow) => string
];
const places: Place[] = [
  [
    'a task attribute',
    (f, v) => f.task.set('vyr:notes', v),
    (d) => byId(d, 'T').getAttributeNS(VYR_NAMESPACE_URI, 'notes'),
    (f) => f.task.notes
  ],
  ['an undeclared attribute', (f, v) => f.start.set('notes', v), (d) => byId(d, 'S').getAttribute('notes'), (f) => f.start.$attrs.notes],
  [
    'element text',
    (f, v) => (f.note.text = v),
    (d) => byId(d, 'N').getElementsByTagNameNS(BPMN, 'text')[0].textContent,
    (f) => f.note.text
  ],
  [
    'body text',
    (f, v, m) => (f.process.documentation = [m.create('bpmn:Documentation', { text: v })]),
    (d) => byId(d, 'P').getElementsByTagNameNS(BPMN, 'documentation')[0].textContent,
    (f) => f.process.documentation[0].text
  ]
];

const texts: [string, string, string][] = [
  ['a tab', 'a\tb', 'a\tb'],
  ['a carriage return', 'a\rb', 'a\rb'],
  ['a Windows line end', 'a\r\nb', 'a\r\nb'],
  ['a line feed', 'a\nb', 'a\nb'],
  ['markup characters', `<a> & "q" 'p' ]]>`, `<a> & "q" 'p' ]]>`],
  ['a no-break space and an astral character', 'a\u00a0b \u{1F600}', 'a\u00a0b \u{1F600}'],
  ['C0 controls', '\u0000a\u0001\u0008\u000B\u000C\u000E\u001F', '\uFFFDa\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD'],
  ['the two non-characters', 'a\uFFFE\uFFFF', 'a\uFFFD\uFFFD'],
  ['lone surrogates', '\uD800a\uDC00', '\uFFFDa\uFFFD'],
  ['surrogates in the wrong order', '\uDC00\uD800', '\uFFFD\uFFFD']
];

// eslint-disable-next-line @typescript-eslint/no-explicit-any
const flowOf = (root: any): Flow => {
  const [task, start, note] = root.rootElements[0].flowElements.concat(root.rootElements[0].artifacts);
  return { task, start, note, process: root.rootElements[0] };
};

async function written(set: (f: Flow, moddle: Moddle) => void): Promise<string> {
  const moddle = new BpmnModdle({ vyr: vyrPackage });
  const { rootElement } = await moddle.fromXML(DOCUMENT);
  set(flowOf(rootElement), moddle);
  const { xml } = await moddle.toXML(rootElement, { format: true });
  return wellFormedXml(xml);
}

describe('the written document', () => {
  describe.each(places)('with hostile text in %s', (_, set, readStrictly, readBack) => {
    it.each(texts)('is XML 1.0 that gives back %s', async (_, value, expected) => {
      const xml = await written((f, m) => set(f, value, m));
      expect(readStrictly(strictlyRead(xml))).toBe(expected);
      const again = await new BpmnModdle({ vyr: vyrPackage }).fromXML(xml);
      expect(readBack(flowOf(again.rootElement))).toBe(expected);
    });
  });

  it('references tabs, carriage returns and line feeds in values and carriage returns in text; escapes markup by number in values, by name in text', async () => {
    const xml = await written((f) => {
      f.task.set('vyr:notes', 'a\tb\rc\nd "<>&\'');
      f.note.text = 'a\tb\r\nc <>&"\'';
    });
    expect(xml).toContain('vyr:notes="a&#9;b&#13;c&#10;d &#34;&#60;&#62;&#38;&#39;"');
    expect(xml).toContain('<bpmn:text>a\tb&#13;\nc &lt;&gt;&amp;"\'</bpmn:text>');
  });
});
