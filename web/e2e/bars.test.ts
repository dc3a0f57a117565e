import { expect, test } from './fixtures';
import { canvasSurface, dropFromAiBar, dropFromPalette, openEditor, savedXml } from './fixtures/page';
import type { Page } from '@playwright/test';

const PALETTE = [
  ['Hand tool', 'bpmn-icon-hand-tool'],
  ['Lasso tool', 'bpmn-icon-lasso-tool'],
  ['Space tool', 'bpmn-icon-space-tool'],
  ['Global connect tool', 'bpmn-icon-connection-multi'],
  ['separator', ''],
  ['Start event', 'bpmn-icon-start-event-none'],
  ['Intermediate event', 'bpmn-icon-intermediate-event-none'],
  ['End event', 'bpmn-icon-end-event-none'],
  ['Gateway', 'bpmn-icon-gateway-none'],
  ['Task', 'bpmn-icon-task'],
  ['Sub-process', 'bpmn-icon-subprocess-expanded'],
  ['Data store', 'bpmn-icon-data-store'],
  ['Group', 'bpmn-icon-group']
];

const AI_BAR = [
  'Group:Group', '|', 'Context:Context', 'Dependency:Depend', 'Model:Model', 'Rule:Rule', '|',
  'Persona:Persona', 'Skill:Skill', 'Story:Story', 'Tool:Tool', '|', 'Issue:Issue', 'Test:Test', '|', 'copy'
];

/** The process body of the saved document, one element per line. */
async function savedElements(page: Page, bridge: Parameters<typeof savedXml>[1]) {
  const xml = await savedXml(page, bridge);
  return xml.split('\n').map((l) => l.trim()).filter((l) => /^<bpmn:(?!definitions|process|extensionElements)[a-zA-Z]+ /.test(l));
}

test.describe('the tool strip', () => {
  test('shows the four tools, a separator and eight shapes', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    const items = await page.locator('.palette-bar > *').evaluateAll((nodes) =>
      nodes.map((n) =>
        n.tagName === 'HR'
          ? ['separator', n.classList.contains('separator') ? '' : 'bad']
          : [n.getAttribute('title'), [...n.querySelector('span.tool-icon')!.classList].find((c) => c.startsWith('bpmn-icon-'))]
      )
    );
    expect(items).toEqual(PALETTE);
  });

  for (const [title, element] of [
    ['Start event', /^<bpmn:startEvent id="Event_\w+" \/>$/],
    ['Intermediate event', /^<bpmn:intermediateThrowEvent id="Event_\w+" \/>$/],
    ['End event', /^<bpmn:endEvent id="Event_\w+" \/>$/],
    ['Gateway', /^<bpmn:exclusiveGateway id="Gateway_\w+" \/>$/],
    ['Task', /^<bpmn:task id="Activity_\w+" \/>$/],
    ['Sub-process', /^<bpmn:subProcess id="Activity_\w+" \/>$/],
    ['Data store', /^<bpmn:dataStoreReference id="DataStoreReference_\w+" \/>$/],
    ['Group', /^<bpmn:group id="Group_\w+" categoryValueRef="CategoryValue_\w+" \/>$/]
  ] as const) {
    test(`drags a plain ${title} onto the canvas`, async ({ page, bridge }) => {
      await openEditor(page, bridge);
      await dropFromPalette(page, title);
      const elements = await savedElements(page, bridge);
      expect(elements.filter((l) => !l.startsWith('<bpmn:category'))).toEqual([expect.stringMatching(element)]);
    });
  }

  test('the Sub-process is expanded', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await dropFromPalette(page, 'Sub-process');
    expect(await savedXml(page, bridge)).toMatch(/<bpmndi:BPMNShape id="Activity_\w+_di" bpmnElement="Activity_\w+" isExpanded="true">/);
  });

  test('a plain click leaves the shape on the pointer for the next click', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await page.locator('.tool-btn[title="End event"]').click();
    await page.mouse.move(600, 400, { steps: 5 });
    await page.mouse.click(600, 400);
    await expect(page.locator('.djs-shape[data-element-id^="Event_"]')).toHaveCount(1);
  });

  test('the lasso tool, activated by a click, selects only what the drawn rectangle encloses', async ({ page, bridge }) => {
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await openEditor(page, bridge);
    await dropFromPalette(page, 'Task', 500, 300);
    await dropFromPalette(page, 'End event', 900, 300);
    // Past the toolkit's guard against the click that ends a drop, a click clears the selection.
    await page.waitForTimeout(500);
    await canvasSurface(page).click({ position: { x: 700, y: 600 } });
    await expect(page.locator('.djs-shape.selected')).toHaveCount(0);
    await page.locator('.tool-btn[title="Lasso tool"]').click();
    await page.mouse.move(300, 150);
    await page.mouse.down();
    await page.mouse.move(700, 450, { steps: 6 });
    await page.mouse.up();
    await expect(page.locator('.djs-shape.selected[data-element-id^="Activity_"]')).toHaveCount(1);
    await expect(page.locator('.djs-shape.selected')).toHaveCount(1);
    expect(errors).toEqual([]);
  });
});

test.describe('the AI bar', () => {
  test('shows its buttons, dividers and copy button in order', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    const bar = page.getByTestId('ai-types-bar');
    await expect(bar).toHaveAttribute('role', 'toolbar');
    await expect(bar).toHaveAttribute('aria-label', 'AI element types');
    const items = await bar.locator('> *').evaluateAll((nodes) =>
      nodes.map((n) =>
        n.classList.contains('bar-divider')
          ? '|'
          : n.classList.contains('copy-btn')
            ? n.getAttribute('data-testid') === 'copy-to-llm' && n.textContent?.trim() === 'Copy to LLM' ? 'copy' : 'bad'
            : `${n.getAttribute('title')}:${n.querySelector('.ai-label')!.textContent}`
      )
    );
    expect(items).toEqual(AI_BAR);
    const depend = bar.locator('.ai-btn', { hasText: 'Depend' });
    await expect(depend.locator('.ai-icon')).toHaveText('\u25C8');
    expect(
      await depend.evaluate((b) => [b.style.getPropertyValue('--stroke'), b.style.getPropertyValue('--fill')])
    ).toEqual(['#2563EB', '#EFF6FF']);
  });

  test('"Depend" dropped on the canvas is a dependency task drawn as such', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await dropFromAiBar(page, 'Depend');
    const task = page.locator('.djs-shape[data-element-id^="Activity_"]');
    await expect(task.locator('[data-vyr-label]')).toHaveText('Dependency');
    expect(await task.locator('.djs-visual rect').first().evaluate((r) => getComputedStyle(r).stroke)).toBe('rgb(37, 99, 235)');
    expect(await savedElements(page, bridge)).toEqual([expect.stringMatching(/^<bpmn:task id="Activity_\w+" vyr:stepType="dependency" \/>$/)]);
  });

  test('Group dropped on the canvas is an expanded sub-process without a step type', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await dropFromAiBar(page, 'Group');
    const xml = await savedXml(page, bridge);
    expect(xml).toMatch(/<bpmn:subProcess id="Activity_\w+" \/>/);
    expect(xml).toMatch(/isExpanded="true"/);
    expect(xml).not.toContain('stepType');
  });

  test('a plain click creates nothing', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await page.locator('.ai-btn', { hasText: 'Tool' }).click();
    await page.mouse.click(600, 400);
    await expect(page.locator('.djs-shape[data-element-id^="Activity_"]')).toHaveCount(0);
    await expect(page.locator('.status-indicator')).toHaveText('Saved');
  });
});

test.describe('Copy to LLM', () => {
  test.use({ permissions: ['clipboard-read', 'clipboard-write'] });

  test('copies the canvas XML, unsaved changes included, and shows "Copied!" for 1500 ms after the last copy', async ({ page, bridge }) => {
    await page.clock.install();
    await openEditor(page, bridge);
    await dropFromAiBar(page, 'Tool');
    const copy = page.getByTestId('copy-to-llm');
    await copy.click();
    await expect(copy).toHaveText('Copied!');
    await expect(copy).toHaveClass(/copied/);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied).toContain('vyr:stepType="tool"');
    expect(copied).toBe(await savedXml(page, bridge, '/tmp/same.vyr'));

    await page.clock.runFor(1000);
    await copy.click();
    await page.clock.runFor(1000);
    await expect(copy).toHaveText('Copied!');
    await page.clock.runFor(600);
    await expect(copy).toHaveText('Copy to LLM');
    await expect(copy).not.toHaveClass(/copied/);
  });

  test('a refused clipboard write shows no feedback', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));
    });
    const copy = page.getByTestId('copy-to-llm');
    await copy.click();
    await page.waitForTimeout(200);
    await expect(copy).toHaveText('Copy to LLM');
  });
});
