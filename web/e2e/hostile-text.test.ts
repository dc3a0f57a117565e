// A workflow built through the interface, with hostile text in every field, is written as
// well-formed XML that a conforming reader reads exactly as typed, copies as the same text, and
// opens again field for field.
import type { Page } from '@playwright/test';
import { expect, FakeBridge, test } from './fixtures';
import { dragTo, dropFromAiBar, dropFromPalette, mod, openEditor, savedXml } from './fixtures/page';
import { settle } from './panels-kit';

// Every field gets all of these, after a marker naming the field.
const HOSTILE: [what: string, text: string][] = [
  ['tab', '\t'],
  ['carriage return', '\r'],
  ['line feed', '\n'],
  ['Windows line end', '\r\n'],
  ['no-break space', '\u00a0'],
  ['markup', `<a>&"q"'p']]>&amp;&#0;`],
  ['C0 controls', '\u0000\u0001\u0008\u000b\u000c\u000e\u001f'],
  ['non-characters', '\ufffe\uffff'],
  ['astral character', '\u{1F600}'],
  ['lone surrogates', '\ud800 \udc00']
];
const HOSTILE_TEXT = HOSTILE.map(([, text]) => text).join('|');

/** What a document holds of a typed text: characters XML cannot hold become U+FFFD. */
const asWritten = (typed: string) =>
  typed.replace(
    /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g,
    '\ufffd'
  );

// What is built: every step type, every kind of event the type selects offer, both gateways, a
// data store, both containers and a group. The small ones fill rows of a grid from the right,
// away from the context pad beside the element dropped last.
type Part = { key: string; from: 'ai' | 'palette'; button: string; type?: string };
const aiTasks = ['Context', 'Depend', 'Model', 'Rule', 'Persona', 'Skill', 'Story', 'Tool', 'Issue', 'Test'];
const gridParts: Part[] = [
  ...aiTasks.map((button): Part => ({ key: button, from: 'ai', button })),
  ...(
    [
      ['start', 'Start event'],
      ['start-message', 'Start event', 'bpmn:MessageEventDefinition'],
      ['start-timer', 'Start event', 'bpmn:TimerEventDefinition'],
      ['start-conditional', 'Start event', 'bpmn:ConditionalEventDefinition'],
      ['start-signal', 'Start event', 'bpmn:SignalEventDefinition'],
      ['intermediate', 'Intermediate event'],
      ['catch-message', 'Intermediate event', 'IntermediateCatchEvent|bpmn:MessageEventDefinition'],
      ['throw-message', 'Intermediate event', 'IntermediateThrowEvent|bpmn:MessageEventDefinition'],
      ['catch-timer', 'Intermediate event', 'IntermediateCatchEvent|bpmn:TimerEventDefinition'],
      ['catch-signal', 'Intermediate event', 'IntermediateCatchEvent|bpmn:SignalEventDefinition'],
      ['throw-signal', 'Intermediate event', 'IntermediateThrowEvent|bpmn:SignalEventDefinition'],
      ['end', 'End event'],
      ['decision', 'Gateway'],
      ['parallel', 'Gateway', 'bpmn:ParallelGateway'],
      ['store', 'Data store']
    ] as const
  ).map(([key, button, type]): Part => ({ key, from: 'palette', button, type }))
];
const PARTS: (Part & { at: [number, number] })[] = [
  ...gridParts.map((part, i) => ({ ...part, at: [810 - (i % 8) * 100, 110 + Math.floor(i / 8) * 120] as [number, number] })),
  // Alone at the left of the last row: the connection and annotation appended to it go right.
  { key: 'step', from: 'palette', button: 'Task', at: [110, 470] },
  { key: 'ai-group', from: 'ai', button: 'Group', at: [200, 660] },
  { key: 'sub-process', from: 'palette', button: 'Sub-process', at: [430, 660] },
  { key: 'group', from: 'palette', button: 'Group', at: [690, 650] }
];

const selected = (page: Page) => page.locator('.editor-container .djs-element.selected');
const controls = (page: Page) => page.locator('.properties-panel .panel-body').locator('input[type="text"], textarea');

// Texts cross the test boundary as UTF-16 code units, so lone surrogates arrive as they are.
const units = (text: string) => Array.from({ length: text.length }, (_, i) => text.charCodeAt(i));
const fromUnits = (codes: number[]) => codes.map((c) => String.fromCharCode(c)).join('');

/** Pastes `marker` and the hostile text into every field of the form; what the fields then hold. */
async function fillEveryField(page: Page, marker: string): Promise<string[]> {
  await expect(controls(page).first()).toBeVisible();
  const held = await page.locator('.properties-panel .panel-body').evaluate(
    (body, [marker, codes]) => {
      const hostile = String.fromCharCode(...(codes as number[]));
      return [...body.querySelectorAll<HTMLInputElement>('input[type="text"], textarea')].map((control, i) => {
        control.value = `${marker}.${i}:${hostile}`;
        control.dispatchEvent(new Event('input', { bubbles: true }));
        return Array.from({ length: control.value.length }, (_, k) => control.value.charCodeAt(k));
      });
    },
    [marker, units(HOSTILE_TEXT)] as const
  );
  return held.map(fromUnits);
}

async function fieldValues(page: Page): Promise<string[]> {
  const held = await controls(page).evaluateAll((all) =>
    all.map((c) => {
      const value = (c as HTMLInputElement).value;
      return Array.from({ length: value.length }, (_, k) => value.charCodeAt(k));
    })
  );
  return held.map(fromUnits);
}

/** Clicks a point where the element itself takes the click (not a neighbour's long label). */
async function clickElement(page: Page, id: string): Promise<void> {
  const point = await page.evaluate((id) => {
    const box = document.querySelector(`.editor-container [data-element-id="${id}"]`)!.getBoundingClientRect();
    // Containers and groups take clicks on their border only.
    const fractions = [0.5, 0.3, 0.7, 0.02, 0.98];
    for (const fy of fractions) {
      for (const fx of fractions) {
        const [x, y] = [box.left + fx * box.width, box.top + fy * box.height];
        const hit = document.elementFromPoint(x, y)?.closest('.djs-element');
        if (hit?.getAttribute('data-element-id') === id) return { x, y };
      }
    }
    return null;
  }, id);
  expect(point, `a point that selects ${id}`).not.toBeNull();
  await page.mouse.click(point!.x, point!.y);
  await expect(selected(page)).toHaveAttribute('data-element-id', id);
}

/** Clicks a spot of the canvas where no element is: the workflow's own form shows. */
async function clickEmptySpot(page: Page): Promise<void> {
  const point = await page.evaluate(() => {
    const surface = document.querySelector('.editor-container svg')!;
    const box = surface.getBoundingClientRect();
    for (let y = box.bottom - 60; y > box.top + 60; y -= 20) {
      for (let x = box.right - 90; x > box.left + 20; x -= 20) {
        if (document.elementFromPoint(x, y) === surface) return { x, y };
      }
    }
    return null;
  });
  await page.mouse.click(point!.x, point!.y);
  await expect(page.getByLabel('Version')).toBeVisible();
}

/** Builds the workflow; the fields of every element as typed, by element id. */
async function build(page: Page): Promise<Map<string, string[]>> {
  const typed = new Map<string, string[]>();
  // Zoomed out, the whole workflow fits the canvas.
  for (let i = 0; i < 6; i++) await page.keyboard.press(`${mod}+-`);
  for (const part of PARTS) {
    const before = await selected(page).evaluateAll((all) => all[0]?.getAttribute('data-element-id') ?? '');
    if (part.from === 'ai') await dropFromAiBar(page, part.button, ...part.at);
    else await dropFromPalette(page, part.button, ...part.at);
    await expect(selected(page)).not.toHaveAttribute('data-element-id', before);
    if (part.type) await page.locator('.type-select').selectOption(part.type);
    if (part.key === 'Model') await page.getByRole('button', { name: '+ Add Property' }).click();
    const id = (await selected(page).getAttribute('data-element-id'))!;
    typed.set(id, await fillEveryField(page, part.key));
    // A write landing during the next drag would end it.
    await settle(page);
  }
  // A task with its connection, and an annotation, appended to the plain step through its
  // context pad; the task is moved away so that the connection is longer than its label.
  const step = [...typed.keys()][PARTS.findIndex((p) => p.key === 'step')];
  for (const [action, key] of [
    ['append.append-task', 'next'],
    ['append.text-annotation', 'annotation']
  ]) {
    await clickElement(page, step);
    await page.locator(`.djs-context-pad [data-action="${action}"]`).click();
    // The toolkit starts editing the new element's label in place; the fields are where we type.
    await expect(page.locator('.djs-direct-editing-parent')).toBeVisible();
    await page.keyboard.press('Escape');
    const id = (await selected(page).getAttribute('data-element-id'))!;
    if (key === 'next') {
      const box = (await selected(page).boundingBox())!;
      await dragTo(page, selected(page), box.x + box.width / 2 + 150, box.y + box.height / 2);
    }
    typed.set(id, await fillEveryField(page, key));
    await settle(page);
  }
  const flow = (await page.locator('.editor-container .djs-connection[data-element-id^="Flow_"]').getAttribute('data-element-id'))!;
  await clickElement(page, flow);
  typed.set(flow, await fillEveryField(page, 'flow'));
  await clickEmptySpot(page);
  typed.set('process', await fillEveryField(page, 'workflow'));
  await settle(page);
  return typed;
}

/** Every attribute value and every text of an element without child elements, as read. */
async function readStrictly(page: Page, xml: string): Promise<string[]> {
  const read = await page.evaluate((codes) => {
    const document = new DOMParser().parseFromString(String.fromCharCode(...codes), 'application/xml');
    const error = document.querySelector('parsererror');
    if (error) return `not well-formed: ${error.textContent}`;
    const found: string[] = [];
    for (const element of document.getElementsByTagName('*')) {
      for (const attribute of element.attributes) found.push(attribute.value);
      if (element.children.length === 0) found.push(element.textContent ?? '');
    }
    return found.map((v) => Array.from({ length: v.length }, (_, k) => v.charCodeAt(k)));
  }, units(xml));
  if (typeof read === 'string') throw new Error(read);
  return read.map(fromUnits);
}

test.describe('hostile text in every field', () => {
  test.use({ permissions: ['clipboard-read', 'clipboard-write'] });

  test('is written as well-formed XML, copied as the same text, and reopens field for field', async ({ page, bridge }) => {
    test.setTimeout(120_000);
    await openEditor(page, bridge, {
      storage: { 'diagram-app-state': JSON.stringify({ recentFiles: [], activePanel: 'properties', zoom: 1 }) }
    });
    const typed = await build(page);
    const xml = await savedXml(page, bridge, '/home/u/hostile.vyr');

    const read = await readStrictly(page, xml);
    const values = new Set(read);
    for (const [id, fields] of typed) {
      for (const field of fields) expect(values.has(asWritten(field)), `${id}: ${JSON.stringify(field)}`).toBe(true);
    }

    await page.getByTestId('copy-to-llm').click();
    await expect(page.getByTestId('copy-to-llm')).toHaveText('Copied!');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(xml);

    const reopened = await page.context().newPage();
    const again = new FakeBridge(reopened);
    await openEditor(reopened, again, {
      files: { '/home/u/hostile.vyr': xml },
      responses: { get_pending_file: { value: '/home/u/hostile.vyr' } }
    });
    await expect(reopened.locator('.status-path')).toHaveText('/home/u/hostile.vyr');
    for (const [id, fields] of typed) {
      if (id === 'process') await clickEmptySpot(reopened);
      else await clickElement(reopened, id);
      expect(await fieldValues(reopened), id).toEqual(fields.map(asWritten));
    }
    // Saved again, it holds the same values (the toolkit may order the diagram's shapes anew).
    const second = await readStrictly(reopened, await savedXml(reopened, again, '/home/u/again.vyr'));
    expect(second.sort()).toEqual(read.sort());
  });
});
