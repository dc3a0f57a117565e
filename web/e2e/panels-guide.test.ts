import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';
import { openWithPanel } from './panels-kit';

const guide = (page: Page) => page.getByRole('dialog', { name: 'Getting started guide' });
const stepLabel = (page: Page) => page.locator('.step-label');
const seen = (page: Page) => page.evaluate(() => localStorage.getItem('vyr-guide-seen'));
const activeDot = (page: Page) =>
  page.locator('.step-dots .dot').evaluateAll((dots) => dots.findIndex((d) => d.classList.contains('active')) + 1);

const CAPTIONS = [
  'The more context you give each step — names, descriptions, rules — the better your AI outputs become.',
  'Click and drag a Group from the bar at the top onto the canvas. Groups keep related steps organised together.',
  'Drag a Rule into the group. Rules set constraints the AI must follow when generating outputs.',
  'Click the Rule to select it, then open the Properties panel (⌘\\) to give it a name and description.',
  'Save your workflow as a .vyr file and paste it into any LLM or AI agent. The richer your diagram, the more precisely the AI can execute it.'
];

async function openFirstStart(page: Page, bridge: Parameters<typeof openWithPanel>[1]) {
  await openWithPanel(page, bridge, { guideSeen: false, xml: '' });
  await expect(guide(page)).toBeVisible();
}

test.describe('the getting-started guide', () => {
  test('opens at first start on step 1 with Back invisible; Escape closes it for good', async ({
    page,
    bridge
  }) => {
    await openFirstStart(page, bridge);
    await expect(guide(page)).toHaveAttribute('aria-modal', 'true');
    await expect(stepLabel(page)).toHaveText('Step 1 of 5');
    await expect(stepLabel(page)).toHaveCSS('text-transform', 'uppercase');
    const back = page.locator('.back-btn');
    await expect(back).toHaveText('← Back');
    await expect(back).toBeDisabled();
    await expect(back).toHaveCSS('opacity', '0');
    await expect(back).toHaveCSS('pointer-events', 'none');
    await page.keyboard.press('ArrowLeft');
    await expect(stepLabel(page)).toHaveText('Step 1 of 5');
    expect(await seen(page)).toBeNull();

    await page.keyboard.press('Escape');
    await expect(guide(page)).toHaveCount(0);
    expect(await seen(page)).toBe('1');
    await page.reload();
    await bridge.started(13);
    await expect(guide(page)).toHaveCount(0);
  });

  test('walks through the five steps with captions, dots and a Finish', async ({ page, bridge }) => {
    await openFirstStart(page, bridge);
    for (let step = 1; step <= 5; step++) {
      await expect(stepLabel(page)).toHaveText(`Step ${step} of 5`);
      await expect(page.locator('.caption')).toHaveText(CAPTIONS[step - 1]);
      expect(await activeDot(page)).toBe(step);
      await expect(page.locator('.step-dots .dot')).toHaveCount(5);
      await expect(page.locator('.illustration')).toHaveAttribute('data-step', String(step));
      await expect(page.locator('.next-btn')).toHaveText(step === 5 ? 'Finish' : 'Next →');
      if (step < 5) {
        if (step % 2) await page.locator('.next-btn').click();
        else await page.keyboard.press('ArrowRight');
      }
    }
    await page.locator('.back-btn').click();
    await expect(stepLabel(page)).toHaveText('Step 4 of 5');
    await page.keyboard.press('ArrowLeft');
    await expect(stepLabel(page)).toHaveText('Step 3 of 5');
    await page.keyboard.press('Shift+ArrowRight');
    await page.keyboard.press('ArrowRight');
    await expect(page.locator('.next-btn')).toHaveText('Finish');
    await page.keyboard.press('ArrowRight');
    await expect(guide(page)).toHaveCount(0);
    expect(await seen(page)).toBe('1');
  });

  test('Finish closes it too', async ({ page, bridge }) => {
    await openFirstStart(page, bridge);
    for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowRight');
    await page.locator('.next-btn', { hasText: 'Finish' }).click();
    await expect(guide(page)).toHaveCount(0);
    expect(await seen(page)).toBe('1');
  });

  test('a click on the card keeps it open, a click on the backdrop closes it', async ({
    page,
    bridge
  }) => {
    await openFirstStart(page, bridge);
    await page.locator('.caption').click();
    await page.locator('.illustration-wrap').click();
    const nav = (await page.locator('.guide-nav').boundingBox())!;
    await page.mouse.click(nav.x + nav.width / 2 - 80, nav.y + nav.height / 2);
    await expect(guide(page)).toBeVisible();
    expect(await seen(page)).toBeNull();
    await page.mouse.click(10, 10);
    await expect(guide(page)).toHaveCount(0);
    expect(await seen(page)).toBe('1');
  });

  test('reopened from the bar it starts at step 1 and leaves the stored value alone', async ({
    page,
    bridge
  }) => {
    await openWithPanel(page, bridge, { xml: '' });
    await expect(guide(page)).toHaveCount(0);
    await page.evaluate(() => localStorage.setItem('vyr-guide-seen', 'later'));
    const guideButton = page.locator('.guide-btn');
    await guideButton.click();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await expect(stepLabel(page)).toHaveText('Step 3 of 5');
    expect(await seen(page)).toBe('later');
    await page.keyboard.press('Escape');
    await guideButton.click();
    await expect(stepLabel(page)).toHaveText('Step 1 of 5');
  });

  test('every step change builds the illustration anew, so its animation replays', async ({
    page,
    bridge
  }) => {
    await openFirstStart(page, bridge);
    await page.keyboard.press('ArrowRight');
    await page.locator('.illustration').evaluate((svg) => ((svg as any).__old = true));
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowLeft');
    await expect(page.locator('.illustration')).toHaveAttribute('data-step', '2');
    expect(await page.locator('.illustration').evaluate((svg) => (svg as any).__old ?? false)).toBe(false);
    const drawing = await page.locator('.illustration').evaluate((svg) => {
      const box = svg.getAttribute('viewBox');
      const animations = svg.getAnimations({ subtree: true });
      return { box, count: animations.length };
    });
    expect(drawing.box).toBe('0 0 640 340');
    expect(drawing.count).toBeGreaterThan(5);
  });

  test('the page shortcuts keep working while the guide is open', async ({ page, bridge }) => {
    await openFirstStart(page, bridge);
    await expect(page.locator('.properties-panel')).toBeVisible();
    await page.keyboard.press('Control+\\');
    await expect(page.locator('.properties-panel')).toHaveCount(0);
  });
});

test.describe('the activity bar', () => {
  test('has three buttons with their tooltips and glyphs', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { xml: '', panel: null });
    const bar = page.getByRole('navigation', { name: 'Panel toggles' });
    const buttons = bar.locator('button');
    await expect(buttons).toHaveCount(3);
    expect(await buttons.evaluateAll((b) => b.map((x) => [x.getAttribute('title'), x.textContent!.trim()]))).toEqual([
      ['Properties (⌘\\)', '☰'],
      ['Help (⌘⇧L)', '?'],
      ['Getting started', '✦']
    ]);
    await expect(bar.locator('.activity-icon')).toHaveCount(3);
    await expect(bar.locator('.active')).toHaveCount(0);
  });

  test('switches between the two panels and closes them', async ({ page, bridge }) => {
    await openWithPanel(page, bridge, { xml: '' });
    const [properties, help] = [page.locator('.activity-btn').nth(0), page.locator('.activity-btn').nth(1)];
    await expect(properties).toHaveClass(/active/);
    await help.click();
    await expect(page.locator('.help-panel')).toBeVisible();
    await expect(page.locator('.properties-panel')).toHaveCount(0);
    await expect(help).toHaveClass(/active/);
    await expect(properties).not.toHaveClass(/active/);
    await help.click();
    await expect(page.locator('.help-panel, .properties-panel')).toHaveCount(0);
    await expect(page.locator('.activity-btn.active')).toHaveCount(0);
    await properties.click();
    await expect(page.locator('.properties-panel')).toBeVisible();
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('diagram-app-state')!).activePanel)).toBe(
      'properties'
    );
  });
});
