// A document that declares entities or attribute defaults of its own, or refers to an entity the
// reader does not know, cannot be read as written: it fails to open like any other document that cannot be read; one without
// such entities opens.
import { expect, test } from './fixtures';
import { openEditor, savedXml } from './fixtures/page';
import { FLOW_XML } from './fixtures/documents';

const PATH = '/home/u/entities.vyr';
const declaring = (subset: string) =>
  FLOW_XML.replace('<bpmn:definitions', `<!DOCTYPE bpmn:definitions [${subset}]>\n<bpmn:definitions`).replace(
    'name="Look up"',
    'name="&x; up"'
  );

test.describe('a document with a document type declaration', () => {
  const undeclared = (name: string) => FLOW_XML.replace('name="Look up"', `name="${name} up"`);
  for (const [what, document] of [
    ['declaring a general entity', declaring('<!ENTITY x "Look">')],
    ['declaring a parameter entity', declaring('<!ENTITY % p "Look">')],
    ['declaring an attribute default', declaring('<!ATTLIST bpmn:task bar CDATA "x">').replace('&x;', 'Look')],
    ['referring to an entity it does not declare', undeclared('&nbsp;')],
    ['referring to an entity of an external DTD', undeclared('&x;').replace('<bpmn:definitions', '<!DOCTYPE bpmn:definitions SYSTEM "defs.dtd">\n<bpmn:definitions')]
  ]) {
    test(`${what} fails to open`, async ({ page, bridge }) => {
      const logged: string[] = [];
      page.on('console', (m) => m.type() === 'error' && logged.push(m.text()));
      await openEditor(page, bridge, {
        files: { [PATH]: document },
        responses: { get_pending_file: { value: PATH } }
      });
      await expect.poll(() => logged.some((t) => t.startsWith('Failed to import XML:'))).toBe(true);
      await expect(page.locator('.status-path')).toHaveText('Untitled');
      expect(await savedXml(page, bridge)).toContain('name="Untitled Workflow"');
    });
  }

  for (const [what, doctype] of [
    ['declaring no entity', '<!DOCTYPE bpmn:definitions [<!ELEMENT bpmn:definitions ANY>]>'],
    ['naming a DTD whose address holds "&" and ";"', '<!DOCTYPE bpmn:definitions SYSTEM "https://example.com/d.dtd?a=1&b;c=2">']
  ]) {
    test(`${what} opens`, async ({ page, bridge }) => {
      await openEditor(page, bridge, {
        files: { [PATH]: FLOW_XML.replace('<bpmn:definitions', `${doctype}\n<bpmn:definitions`) },
        responses: { get_pending_file: { value: PATH } }
      });
      await expect(page.locator('.status-path')).toHaveText(PATH);
      expect(await savedXml(page, bridge)).toContain('name="Look up"');
    });
  }
});
