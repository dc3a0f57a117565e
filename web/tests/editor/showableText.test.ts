import { describe, expect, it } from 'vitest';
import { BpmnModdle } from 'bpmn-moddle';
import { isShowableText } from '../../src/lib/editor/showableDefinitions';
import { vyrPackage } from '../../src/lib/format/vyrPackage';
import { FLOW_XML, UNSHOWABLE } from '../../e2e/fixtures/documents';

// What a window checks before it hands a file to a new window: the canvas's import would show it.
describe('a text the canvas would show', () => {
  const moddle = new BpmnModdle({ vyr: vyrPackage });
  const { 'a drawing that fails half-way': _drawnHalfWay, ...unshowable } = UNSHOWABLE;

  const cases: [string, string, boolean][] = [
    ['a saved workflow', FLOW_XML, true],
    ['character references above U+FFFF', FLOW_XML.replace('Look up', '&#128512;'), true],
    ...Object.entries(unshowable).map(([kind, xml]): [string, string, boolean] => [kind, xml, false]),
    ['no XML', 'not a document', false],
    ['another root', '<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" />', false],
    ['an entity declaration', FLOW_XML.replace('<bpmn:definitions', '<!DOCTYPE d [<!ENTITY x "v">]>\n<bpmn:definitions'), false],
    ['an attribute default', FLOW_XML.replace('<bpmn:definitions', '<!DOCTYPE d [<!ATTLIST bpmn:task a CDATA "v">]>\n<bpmn:definitions'), false],
    ['an unknown entity', FLOW_XML.replace('Look up', '&nbsp;'), false]
  ];
  it.each(cases)('%s', async (_, xml, showable) => {
    expect(await isShowableText(moddle, xml)).toBe(showable);
  });
});
