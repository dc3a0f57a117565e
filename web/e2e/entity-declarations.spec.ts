// A document that declares entities of its own cannot be read as written: it fails to open like
// any other document that cannot be read; one without such declarations opens as before.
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
  for (const [what, subset] of [
    ['a general entity', '<!ENTITY x "Look">'],
    ['a parameter entity', '<!ENTITY % p "Look">']
  ]) {
    test(`declaring ${what} fails to open`, async ({ page, bridge }) => {
      const logged: string[] = [];
      page.on('console', (m) => m.type() === 'error' && logged.push(m.text()));
      await openEditor(page, bridge, {
        files: { [PATH]: declaring(subset) },
        responses: { get_pending_file: { value: PATH } }
      });
      await expect.poll(() => logged.some((t) => t.startsWith('Failed to import XML:'))).toBe(true);
      await expect(page.locator('.status-path')).toHaveText('Untitled');
      expect(await savedXml(page, bridge)).toContain('name="Untitled Workflow"');
    });
  }

  test('declaring no entity opens as before', async ({ page, bridge }) => {
    await openEditor(page, bridge, {
      files: { [PATH]: declaring('<!ELEMENT bpmn:definitions ANY>').replace('&x;', 'Look') },
      responses: { get_pending_file: { value: PATH } }
    });
    await expect(page.locator('.status-path')).toHaveText(PATH);
    expect(await savedXml(page, bridge)).toContain('name="Look up"');
  });
});
