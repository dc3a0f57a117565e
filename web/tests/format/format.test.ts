import { describe, expect, it } from 'vitest';
import { BpmnModdle } from 'bpmn-moddle';
import { createDefaultDiagram } from '../../src/lib/format/defaultDiagram';
import { VYR_NAMESPACE_URI, vyrPackage } from '../../src/lib/format/vyrPackage';

const NS = {
  bpmn: 'http://www.omg.org/spec/BPMN/20100524/MODEL',
  bpmndi: 'http://www.omg.org/spec/BPMN/20100524/DI',
  dc: 'http://www.omg.org/spec/DD/20100524/DC',
  di: 'http://www.omg.org/spec/DD/20100524/DI',
  xsi: 'http://www.w3.org/2001/XMLSchema-instance'
};

const moddle = () => new BpmnModdle({ vyr: vyrPackage });

async function roundTrip(xml: string) {
  const m = moddle();
  const read = await m.fromXML(xml);
  const { xml: written } = await m.toXML(read.rootElement, { format: true });
  return { written, warnings: read.warnings, root: read.rootElement };
}

function doc(processBody: string, extraNs = `xmlns:vyr="${VYR_NAMESPACE_URI}"`): string {
  return `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="${NS.bpmn}" ${extraNs} id="D">
  <bpmn:process id="P">${processBody}</bpmn:process>
</bpmn:definitions>`;
}

describe('the new-document text', () => {
  const lines = createDefaultDiagram().split('\n');

  it('has 27 lines, no tabs and no final line feed', () => {
    expect(lines).toHaveLength(27);
    expect(createDefaultDiagram()).not.toMatch(/\t|\n$/);
    expect(lines[10]).toBe('');
    expect(lines[21]).toBe('');
  });

  it('declares each namespace on its own line with the indent of the table', () => {
    expect(lines.slice(2, 8)).toEqual([
      `  xmlns:bpmn="${NS.bpmn}"`,
      `  xmlns:bpmndi="${NS.bpmndi}"`,
      `  xmlns:dc="${NS.dc}"`,
      `  xmlns:di="${NS.di}"`,
      `  xmlns:vyr="${VYR_NAMESPACE_URI}"`,
      `  xmlns:xsi="${NS.xsi}"`
    ]);
    const host = new URL(VYR_NAMESPACE_URI);
    expect(host.protocol).toBe('https:');
    expect(host.pathname).toBe('/schema/vyr/1.0');
    expect(lines[9]).toBe(`  targetNamespace="https://${host.host}/workflow">`);
    expect(lines.map((l) => l.length - l.trimStart().length)).toEqual([
      0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 4, 6, 8, 8, 8, 8, 8, 4, 2, 0, 2, 4, 4, 2, 0
    ]);
  });

  it('puts the name into the process unchanged', () => {
    expect(createDefaultDiagram('A & B').split('\n')[11]).toBe(
      '  <bpmn:process id="Process_1" name="A & B" isExecutable="false">'
    );
    expect(createDefaultDiagram().split('\n')[11]).toContain('name="Untitled Workflow"');
  });

  it('saved unchanged, takes the writer layout', async () => {
    const { written, warnings } = await roundTrip(createDefaultDiagram());
    expect(warnings).toEqual([]);
    expect(written).toBe(
      [
        '<?xml version="1.0" encoding="UTF-8"?>',
        `<bpmn:definitions xmlns:bpmn="${NS.bpmn}" xmlns:bpmndi="${NS.bpmndi}" xmlns:vyr="${VYR_NAMESPACE_URI}" xmlns:xsi="${NS.xsi}" id="Definitions_1" targetNamespace="https://vyr.studio/workflow">`,
        '  <bpmn:process id="Process_1" name="Untitled Workflow" isExecutable="false">',
        '    <bpmn:extensionElements>',
        '      <vyr:workflowMeta description="" defaultModel="gpt-4o" targetLanguage="" targetFramework="" version="1.0" />',
        '    </bpmn:extensionElements>',
        '  </bpmn:process>',
        '  <bpmndi:BPMNDiagram id="BPMNDiagram_1">',
        '    <bpmndi:BPMNPlane id="BPMNPlane_1" bpmnElement="Process_1" />',
        '  </bpmndi:BPMNDiagram>',
        '</bpmn:definitions>',
        ''
      ].join('\n')
    );
  });
});

describe('reading and writing extension content', () => {
  it('keeps line breaks in attributes as &#10; and reads them back', async () => {
    const m = moddle();
    const { rootElement } = await m.fromXML(doc('<bpmn:task id="T" />'));
    const task = rootElement.rootElements[0].flowElements[0];
    task.set('notes', 'first\nsecond "q" <a> & \'b\'');
    const { xml } = await m.toXML(rootElement, { format: true });
    expect(xml).toContain(
      'vyr:notes="first&#10;second &#34;q&#34; &#60;a&#62; &#38; &#39;b&#39;"'
    );
    const again = await moddle().fromXML(xml);
    expect(again.rootElement.rootElements[0].flowElements[0].notes).toBe(
      'first\nsecond "q" <a> & \'b\''
    );
  });

  it.each([
    ['type name', '<vyr:WorkflowMeta description="d" version="2" />'],
    ['tag alias', '<vyr:workflowMeta description="d" version="2" />']
  ])('reads workflow metadata under its %s and writes the tag alias', async (_, meta) => {
    const { written, root } = await roundTrip(
      doc(`<bpmn:extensionElements>${meta}</bpmn:extensionElements>`)
    );
    const value = root.rootElements[0].extensionElements.values[0];
    expect(value.$type).toBe('vyr:WorkflowMeta');
    expect(value.version).toBe('2');
    expect(written).toContain('<vyr:workflowMeta description="d" version="2" />');
  });

  it('drops the default step type of an AiTask and keeps maxTokens an integer', async () => {
    const { written, root } = await roundTrip(
      doc(
        '<bpmn:serviceTask id="S"><bpmn:extensionElements>' +
          '<vyr:aiTask stepType="ai" model="m" maxTokens="0512"><vyr:prompt>Say &lt;hi&gt;</vyr:prompt></vyr:aiTask>' +
          '</bpmn:extensionElements></bpmn:serviceTask>'
      )
    );
    const ai = root.rootElements[0].flowElements[0].extensionElements.values[0];
    expect(ai.maxTokens).toBe(512);
    expect(written).toContain('<vyr:aiTask model="m" maxTokens="512">');
    expect(written).toContain('<vyr:prompt>Say &lt;hi&gt;</vyr:prompt>');
  });

  it('reads unprefixed task attributes as the extension and writes them with the prefix', async () => {
    const { written, warnings } = await roundTrip(
      doc('<bpmn:task id="T" stepType="tool" code="ls" /><bpmn:startEvent id="S" notes="n" />')
    );
    expect(written).toContain('<bpmn:task id="T" vyr:stepType="tool" vyr:code="ls" />');
    expect(written).toContain('<bpmn:startEvent id="S" notes="n" />');
    expect(warnings.map((w: { message: string }) => w.message)).toEqual([
      'unknown attribute <notes>'
    ]);
  });

  it('knows the package by its URI under any prefix', async () => {
    const { root } = await roundTrip(
      doc('<bpmn:task id="T" w:stepType="model" />', `xmlns:w="${VYR_NAMESPACE_URI}"`)
    );
    expect(root.rootElements[0].flowElements[0].stepType).toBe('model');
  });

  it('treats another version of the namespace as foreign and writes it back unchanged', async () => {
    const foreign = 'https://vyr.studio/schema/vyr/2.0';
    const { written, root } = await roundTrip(
      doc(
        '<bpmn:task id="T" v:stepType="tool"><bpmn:extensionElements>' +
          '<v:workflowMeta description="x" /><f:thing xmlns:f="urn:f" a="1"><f:inner>t</f:inner></f:thing>' +
          '</bpmn:extensionElements></bpmn:task>',
        `xmlns:v="${foreign}"`
      )
    );
    const task = root.rootElements[0].flowElements[0];
    expect(task.stepType).toBeUndefined();
    expect(written).toContain('v:stepType="tool"');
    expect(written).toContain('<v:workflowMeta description="x" />');
    expect(written).toContain('<f:thing xmlns:f="urn:f" a="1">');
    expect(written).toContain('<f:inner>t</f:inner>');
  });

  it('writes a property list in row order, an empty name as an empty attribute', async () => {
    const m = moddle();
    const { rootElement } = await m.fromXML(doc('<bpmn:task id="T" />'));
    const task = rootElement.rootElements[0].flowElements[0];
    const list = m.create('vyr:Properties', {
      values: [m.create('vyr:Property', { name: '', type: 'str' }), m.create('vyr:Property', { name: 'n', type: 'int' })]
    });
    task.extensionElements = m.create('bpmn:ExtensionElements', { values: [list] });
    const { xml } = await m.toXML(rootElement, { format: true });
    expect(xml).toContain(
      '<vyr:properties>\n          <vyr:property name="" type="str" />\n          <vyr:property name="n" type="int" />'
    );
  });

  it.each([
    ['text that is not XML', 'this is not <xml'],
    ['a root that is not BPMN', '<?xml version="1.0"?><foo xmlns="urn:x" />']
  ])('fails on %s', async (_, text) => {
    await expect(moddle().fromXML(text)).rejects.toThrow();
  });
});
