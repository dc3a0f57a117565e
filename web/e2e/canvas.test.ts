import { expect, test } from './fixtures';
import { canvasScale, canvasSurface, mod, openEditor, savedXml } from './fixtures/page';
import { KINDS_XML } from './fixtures/documents';
import type { Page } from '@playwright/test';

const openKinds = (page: Page, bridge: Parameters<typeof openEditor>[1]) =>
  openEditor(page, bridge, {
    responses: { get_pending_file: { value: '/d/kinds.vyr' } },
    files: { '/d/kinds.vyr': KINDS_XML }
  }).then(() => expect(page.locator('[data-element-id="End"]')).toBeVisible());

const gfx = (page: Page, id: string) => page.locator(`.djs-element[data-element-id="${id}"]`).first();

async function taskLook(page: Page, id: string) {
  return gfx(page, id).evaluate((g) => {
    const rect = g.querySelector('.djs-visual rect')!;
    const style = getComputedStyle(rect);
    const texts = (sel: string) =>
      [...g.querySelectorAll(sel)].map((t) => ({
        text: t.textContent,
        x: t.getAttribute('x'),
        y: t.getAttribute('y'),
        fill: getComputedStyle(t).fill,
        fontSize: getComputedStyle(t).fontSize,
        pointerEvents: getComputedStyle(t).pointerEvents
      }));
    return {
      fill: style.fill,
      stroke: style.stroke,
      strokeWidth: style.strokeWidth,
      icons: texts('[data-vyr-icon]'),
      labels: texts('[data-vyr-label]')
    };
  });
}

const SLATE = 'rgb(148, 163, 184)';

test.describe('task renderer', () => {
  test('draws a tool task in the tool colours with glyph and label', async ({ page, bridge }) => {
    await openKinds(page, bridge);
    expect(await taskLook(page, 'ToolTask')).toEqual({
      fill: 'rgb(254, 252, 232)',
      stroke: 'rgb(202, 138, 4)',
      strokeWidth: '2px',
      icons: [{ text: '\u2699', x: '7', y: '17', fill: SLATE, fontSize: '12px', pointerEvents: 'none' }],
      labels: [{ text: 'Tool', x: '21', y: '17', fill: SLATE, fontSize: '10px', pointerEvents: 'none' }]
    });
  });

  for (const id of ['PlainTask', 'OddTask']) {
    test(`draws ${id} as a plain step`, async ({ page, bridge }) => {
      await openKinds(page, bridge);
      const look = await taskLook(page, id);
      expect([look.fill, look.stroke]).toEqual(['rgb(248, 250, 252)', 'rgb(100, 116, 139)']);
      expect([look.icons.map((i) => i.text), look.labels.map((l) => l.text)]).toEqual([['\u25A1'], ['Step']]);
    });
  }

  test('leaves task subtypes to the toolkit, and redraws with one glyph and one label', async ({ page, bridge }) => {
    await openKinds(page, bridge);
    expect((await taskLook(page, 'Service')).icons).toEqual([]);
    // A move redraws the shape: still exactly one glyph and one label.
    await gfx(page, 'ToolTask').click();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press(`${mod}+z`);
    const look = await taskLook(page, 'ToolTask');
    expect([look.icons.length, look.labels.length]).toEqual([1, 1]);
  });

  test('a click on the glyph selects the task', async ({ page, bridge }) => {
    await openKinds(page, bridge);
    // The glyph takes no pointer events itself: the press lands on the task beneath it.
    const glyph = (await page.locator('[data-element-id="ToolTask"] [data-vyr-icon]').boundingBox())!;
    await page.mouse.click(glyph.x + glyph.width / 2, glyph.y + glyph.height / 2);
    await expect(gfx(page, 'ToolTask')).toHaveClass(/selected/);
  });
});

test.describe('context pad', () => {
  const TRIMMED = ['append.end-event', 'append.append-task', 'append.text-annotation', 'connect', 'delete'];
  const cases: [string, string[]][] = [
    ['Start', TRIMMED],
    ['ToolTask', TRIMMED],
    ['Sub', TRIMMED],
    ['Xor', TRIMMED],
    ['Throw', TRIMMED],
    ['Catch', TRIMMED],
    ['End', ['append.text-annotation', 'connect', 'delete']],
    ['Flow', ['append.text-annotation', 'delete']]
  ];

  async function pad(page: Page, id: string) {
    const el = gfx(page, id);
    if (id === 'Flow') await el.click({ position: { x: 30, y: 0 }, force: true });
    else if (id === 'Sub') await el.click({ position: { x: 10, y: 10 } });
    else await el.click();
    await expect(page.locator('.djs-context-pad .entry').first()).toBeVisible();
    return page.locator('.djs-context-pad').evaluate((p) =>
      [...p.querySelectorAll('.entry')].map((e) => ({
        action: e.getAttribute('data-action'),
        group: e.closest('.group')?.getAttribute('data-group')
      }))
    );
  }

  for (const [id, expected] of cases) {
    test(`of ${id} holds exactly the trimmed entries in group "model"`, async ({ page, bridge }) => {
      await openKinds(page, bridge);
      const entries = await pad(page, id);
      expect(entries.map((e) => e.action)).toEqual(expected);
      expect(new Set(entries.map((e) => e.group))).toEqual(new Set(['model']));
    });
  }

  test('of a parallel gateway keeps the toolkit pad', async ({ page, bridge }) => {
    await openKinds(page, bridge);
    const actions = (await pad(page, 'And')).map((e) => e.action);
    expect(actions).toEqual(expect.arrayContaining(['replace', 'append.gateway', 'append.intermediate-event']));
  });
});

test.describe('resize rule', () => {
  /** Drags the south-east handle of shape `id` (w0 x h0) so that it would measure width x height. */
  async function resize(page: Page, id: string, [w0, h0]: number[], width: number, height: number) {
    await gfx(page, id).click({ position: { x: w0 / 2, y: h0 - 10 } });
    const handle = (await page.locator('.djs-resizer-se .djs-resizer-visual').first().boundingBox())!;
    const [hx, hy] = [handle.x + handle.width / 2, handle.y + handle.height / 2];
    // Ctrl held: no grid snapping, so the drag gives the exact size.
    await page.keyboard.down('Control');
    await page.mouse.move(hx, hy);
    await page.mouse.down();
    await page.mouse.move(hx - 5, hy - 5, { steps: 2 });
    await page.mouse.move(hx + width - w0, hy + height - h0, { steps: 4 });
    await page.mouse.up();
    await page.keyboard.up('Control');
    const size = await gfx(page, id).evaluate((g) => {
      const r = g.querySelector('.djs-visual rect')!;
      return [Number(r.getAttribute('width')), Number(r.getAttribute('height'))];
    });
    if (size[0] !== w0 || size[1] !== h0) await page.keyboard.press(`${mod}+z`);
    return size;
  }
  const resizeTask = (page: Page, width: number, height: number) => resize(page, 'PlainTask', [100, 80], width, height);

  test('lets a task shrink to 20 by 20 but not below', async ({ page, bridge }) => {
    await openKinds(page, bridge);
    expect(await canvasScale(page)).toBe(1);
    expect(await resizeTask(page, 19, 40)).toEqual([100, 80]);
    expect(await resizeTask(page, 40, 19)).toEqual([100, 80]);
    expect(await resizeTask(page, 20, 20)).toEqual([20, 20]);
  });

  test('applies to task subtypes too', async ({ page, bridge }) => {
    await openKinds(page, bridge);
    expect(await resize(page, 'Service', [100, 80], 19, 30)).toEqual([100, 80]);
    expect(await resize(page, 'Service', [100, 80], 30, 30)).toEqual([30, 30]);
  });
});

test.describe('view', () => {
  test('zoom stops at 4 and at 0.2', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    for (let i = 0; i < 25; i++) await bridge.emit('menu:zoom-in');
    expect(await canvasScale(page)).toBeCloseTo(4, 5);
    for (let i = 0; i < 40; i++) await bridge.emit('menu:zoom-out');
    expect(await canvasScale(page)).toBeCloseTo(0.2, 5);
    await bridge.emit('menu:fit');
    expect(await canvasScale(page)).toBe(1);
  });

  test('an empty document sits with its origin in the middle of the view', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    const [origin, box] = await Promise.all([
      page.locator('.editor-container .viewport').evaluate((g) => {
        const m = (g as SVGGElement).transform.baseVal.consolidate()!.matrix;
        return [m.e, m.f];
      }),
      canvasSurface(page).boundingBox()
    ]);
    expect(origin[0]).toBeCloseTo(box!.width / 2, 0);
    expect(origin[1]).toBeCloseTo(box!.height / 2, 0);
  });

  test('the toolkit palette exists but never shows', async ({ page, bridge }) => {
    await openEditor(page, bridge);
    await expect(page.locator('.djs-palette')).toHaveCount(1);
    await expect(page.locator('.djs-palette')).toBeHidden();
  });
});

test('a text that is not XML leaves the previous diagram and logs the failure', async ({ page, bridge }) => {
  const logged: string[] = [];
  page.on('console', (m) => m.type() === 'error' && logged.push(m.text()));
  await openEditor(page, bridge, {
    responses: { get_pending_file: { value: '/d/bad.vyr' } },
    files: { '/d/bad.vyr': 'this is not XML' }
  });
  expect(logged.some((t) => t.startsWith('Failed to import XML:'))).toBe(true);
  expect(await savedXml(page, bridge)).toContain('name="Untitled Workflow"');
});

test('label editing runs without autocorrection', async ({ page, bridge }) => {
  await openKinds(page, bridge);
  await gfx(page, 'PlainTask').dblclick();
  const content = page.locator('.djs-direct-editing-content');
  await expect(content).toBeVisible();
  expect(await content.evaluate((c) => [c.getAttribute('autocorrect'), c.getAttribute('autocapitalize'), c.getAttribute('spellcheck')])).toEqual(['off', 'off', 'false']);
});
