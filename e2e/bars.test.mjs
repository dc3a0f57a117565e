// The element bars and the canvas in the real program, worked with the pointer and the keyboard
// as a user works them: the element bar in narrow windows, where the keys go after a shape was
// created, text selection while dragging, and what is drawn over the element bar.
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { By, Key, launchAppForSuite, waitFor } from './lib/index.mjs';

// A fresh folder per run: a shot left in the shared temp folder by another user cannot be replaced.
const SHOTS = process.env.VYR_SCREENSHOT_DIR ?? fs.mkdtempSync(path.join(os.tmpdir(), 'vyr-shots-'));

// WebKitWebDriver's screenshot command does not answer for these windows; the virtual display
// is photographed instead (ImageMagick's import).
function screenshot(name) {
  execFileSync('import', ['-window', 'root', path.join(SHOTS, `vyr-bars-${name}.png`)]);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** The page rectangle of the first element matching `selector`, or null. */
const rectOf = (app, selector) =>
  app.driver.executeScript(
    'const e = document.querySelector(arguments[0]); if (!e) return null;' +
      'const r = e.getBoundingClientRect();' +
      'return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };',
    selector
  );

const centre = (r) => ({ x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) });

/** What a click at the page point would hit: the element's test id, class or tag. */
const hitAt = (app, { x, y }) =>
  app.driver.executeScript(
    'const e = document.elementFromPoint(arguments[0], arguments[1]);' +
      "const b = e && e.closest('.ai-btn, .copy-btn, .djs-context-pad, .properties-panel, .help-panel');" +
      "return b ? (b.getAttribute('title') || b.dataset.testid || b.className) : (e ? e.tagName : null);",
    x,
    y
  );

const count = (app, selector) => app.driver.findElements(By.css(selector)).then((found) => found.length);

const pointer = (app) => app.driver.actions({ async: true });

/**
 * Turns the mouse wheel `clicks` notches (down when positive) with the pointer at a page point,
 * on the X display as a user does: WebDriver's wheel action delivers only the first of a series.
 */
async function turnWheel(app, { x, y }, clicks) {
  const rect = await app.rect();
  // The page fills the window below the menu bar; the virtual display has no decorations.
  const pageTop = rect.y + rect.height - (await app.driver.executeScript('return innerHeight;'));
  // No --sync: with the pointer already in place it waited some 15 s per call here.
  const args = ['mousemove', String(rect.x + x), String(pageTop + y), 'sleep', '0.05'];
  args.push('click', '--repeat', String(Math.abs(clicks)), '--delay', '60', clicks > 0 ? '5' : '4');
  await new Promise((resolve, reject) => execFile('xdotool', args, (error) => (error ? reject(error) : resolve())));
}

/** Presses at `from`, drags through a point on the way (so the toolkit sees a drag) to `to`. */
const dragTo = (app, from, to) =>
  pointer(app)
    .move({ origin: 'viewport', ...from })
    .press()
    .move({ origin: 'viewport', x: Math.round((from.x + to.x) / 2), y: Math.round((from.y + to.y) / 2) + 7, duration: 150 })
    .move({ origin: 'viewport', ...to, duration: 150 });

/** The page rectangles of the diagram's shapes whose ids start with `prefix`. */
const shapes = (app, prefix) =>
  app.driver.executeScript(
    'return [...document.querySelectorAll(`.djs-shape[data-element-id^="${arguments[0]}"]`)].map((e) => {' +
      ' const r = e.getBoundingClientRect();' +
      ' return { id: e.dataset.elementId, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height }; });',
    prefix
  );

/** The canvas's page point `dx`, `dy` from the canvas area's centre. */
async function canvasPoint(app, dx, dy) {
  const area = centre(await rectOf(app, '.canvas-area'));
  return { x: area.x + dx, y: area.y + dy };
}

async function setPanel(app, open) {
  const button = await app.driver.findElement(By.css('.activity-btn[title^="Properties"]'));
  if ((await button.getAttribute('class')).includes('active') !== open) await button.click();
  await waitFor(async () => (await count(app, '.properties-panel')) === (open ? 1 : 0), { what: 'the panel' });
}

/** Empties the canvas (select all, delete) and leaves the keyboard with it. */
async function clearCanvas(app) {
  await pointer(app).move({ origin: 'viewport', ...(await canvasPoint(app, 0, 150)) }).click().perform();
  await app.pressChord(Key.CONTROL, 'a');
  await app.pressChord(Key.DELETE);
  await waitFor(async () => (await count(app, '.djs-shape:not([data-element-id="Process_1"])')) === 0, {
    what: 'an empty canvas',
  });
}

describe('the element bars and the canvas in the real program', () => {
  const app = launchAppForSuite({ closeGuide: true });

  it('keeps every element bar button within reach: centred when the bar fits, scrolled sideways when not', async () => {
    const cases = [
      { width: 1280, height: 800, panel: false, fits: true },
      { width: 1024, height: 700, panel: true, fits: false },
      { width: 800, height: 500, panel: true, fits: false },
    ];
    try {
      for (const { width, height, panel, fits } of cases) await checkBar(width, height, panel, fits);
    } finally {
      await app.driver.manage().window().setRect({ width: 1280, height: 800 });
      await setPanel(app, false);
    }
    async function checkBar(width, height, panel, fits) {
      const name = `${width}x${height}${panel ? ' with a panel' : ''}`;
      await app.driver.manage().window().setRect({ width, height });
      await setPanel(app, panel);
      await waitFor(async () => (await app.driver.executeScript('return innerWidth;')) === width, { what: `${name}` });
      await pause(300);
      const area = await rectOf(app, '.canvas-area');
      const bar = await rectOf(app, '.ai-types-bar');
      assert.equal(bar.top, area.top, `${name}: the bar hangs from the canvas area's top`);
      if (fits) {
        assert.ok(Math.abs(bar.left + bar.width / 2 - (area.left + area.width / 2)) <= 1, `${name}: the bar is centred`);
        for (const selector of ['.ai-btn[title="Group"]', '.copy-btn']) {
          assert.equal(await hitAt(app, centre(await rectOf(app, selector))), selector === '.copy-btn' ? 'copy-to-llm' : 'Group');
        }
        return;
      }
      assert.ok(bar.left >= area.left && bar.right <= area.right, `${name}: the bar ${JSON.stringify(bar)} lies within the canvas area ${JSON.stringify(area)}`);
      // The user turns the mouse wheel over the bar until Copy to LLM shows, then clicks it.
      const overBar = { x: Math.round(bar.left + 60), y: Math.round(bar.top + 20) };
      const reachable = async (selector, title) => {
        const r = await rectOf(app, selector);
        return r.left >= area.left && r.right <= area.right && (await hitAt(app, centre(r))) === title;
      };
      for (let turn = 0; turn < 20 && !(await reachable('.copy-btn', 'copy-to-llm')); turn++) {
        await turnWheel(app, overBar, 1);
        await pause(100);
      }
      assert.ok(await reachable('.copy-btn', 'copy-to-llm'), `${name}: Copy to LLM reached by scrolling the bar: ${JSON.stringify(await rectOf(app, '.copy-btn'))}`);
      screenshot(`${width}x${height}-scrolled`);
      await pointer(app).move({ origin: 'viewport', ...centre(await rectOf(app, '.copy-btn')) }).click().perform();
      await waitFor(async () => (await app.textOf('.copy-btn')) === 'Copied!', { what: `${name}: "Copied!"` });
      for (let turn = 0; turn < 20 && !(await reachable('.ai-btn[title="Group"]', 'Group')); turn++) {
        await turnWheel(app, overBar, -1);
        await pause(100);
      }
      assert.ok(await reachable('.ai-btn[title="Group"]', 'Group'), `${name}: Group reached by scrolling back`);
    }
  });

  it('leaves the keyboard with the canvas or the label editor once a bar has been used, so a Space creates nothing', async () => {
    // `focus`: where the keys go next; `shapes`: how many the case leaves. A Gateway opens no
    // label editor; the element bar's Group does; a plain click on an element bar button
    // creates nothing, since its drag ends over the bar.
    const cases = [
      { how: "the tool strip's Gateway, dragged", button: '.tool-btn[title="Gateway"]', drag: true, prefix: 'Gateway_', focus: 'canvas', shapes: 1 },
      { how: "the tool strip's Gateway, clicked and placed", button: '.tool-btn[title="Gateway"]', drag: false, prefix: 'Gateway_', focus: 'canvas', shapes: 1 },
      { how: "the element bar's Group, dragged", button: '.ai-btn[title="Group"]', drag: true, prefix: 'Activity_', focus: 'label editor', shapes: 1 },
      { how: "the element bar's Context, clicked", button: '.ai-btn[title="Context"]', drag: false, prefix: 'Activity_', focus: 'canvas', shapes: 0 },
    ];
    for (const { how, button, drag, prefix, focus, shapes: expected } of cases) {
      await clearCanvas(app);
      const from = centre(await rectOf(app, button));
      const to = await canvasPoint(app, -150, 0);
      if (drag) {
        await dragTo(app, from, to).release().perform();
      } else {
        await pointer(app).move({ origin: 'viewport', ...from }).click().perform();
        await pointer(app).move({ origin: 'viewport', x: to.x - 20, y: to.y }).move({ origin: 'viewport', ...to, duration: 100 }).click().perform();
      }
      await waitFor(async () => (await shapes(app, prefix)).length === expected, { what: `${how}: ${expected} new shape(s)` });
      await pause(200);
      const focused = await app.driver.executeScript(
        'const a = document.activeElement;' +
          "if (a === document.querySelector('.editor-container svg')) return 'canvas';" +
          "return a.matches('.djs-direct-editing-content') ? 'label editor' : a.outerHTML.slice(0, 80);"
      );
      // A Space typed next, then a click elsewhere on the canvas, as when naming the shape.
      await app.pressKeys('space');
      await pause(200);
      await pointer(app).move({ origin: 'viewport', ...(await canvasPoint(app, 150, 80)) }).click().perform();
      await pause(300);
      assert.deepEqual(
        { focused, shapes: (await shapes(app, prefix)).length },
        { focused: focus, shapes: expected },
        `${how}: where the keys go, and no stray shape`
      );
    }
  });

  it("types into the new task's label editor after a click-and-place from the tool strip", async () => {
    await clearCanvas(app);
    await pointer(app).move({ origin: 'viewport', ...centre(await rectOf(app, '.tool-btn[title="Task"]')) }).click().perform();
    const to = await canvasPoint(app, 0, 0);
    await pointer(app).move({ origin: 'viewport', x: to.x - 20, y: to.y }).move({ origin: 'viewport', ...to, duration: 100 }).click().perform();
    await waitFor(async () => (await count(app, '.djs-direct-editing-parent[style*="display: block"], .djs-direct-editing-content:focus')) > 0, {
      what: 'the label editor',
    });
    await app.pressKeys('a', 'space', 'b');
    await pause(200);
    await pointer(app).move({ origin: 'viewport', ...(await canvasPoint(app, 200, 150)) }).click().perform();
    await waitFor(async () => (await app.textOf('.djs-shape[data-element-id^="Activity_"] .djs-label')) === 'a b', {
      what: 'the label "a b"',
    });
    assert.equal((await shapes(app, 'Activity_')).length, 1);
  });

  it('selects no label text while a connection or a move is dragged, and label editing still selects', async () => {
    await clearCanvas(app);
    for (const [title, x] of [['Tool', -250], ['Context', 250]]) {
      await app.dragFromBar(title, x);
      await waitFor(async () => (await count(app, '.djs-direct-editing-content:focus')) === 1, { what: 'the label editor' });
      await app.pressChord(Key.ESCAPE);
    }
    // A click on empty canvas, as a user makes before the next drag: the canvas has the keys.
    await pointer(app).move({ origin: 'viewport', ...(await canvasPoint(app, 0, 200)) }).click().perform();
    const [left, right] = (await shapes(app, 'Activity_')).sort((a, b) => a.left - b.left);
    const drags = [
      {
        what: 'a connection from the context pad',
        from: async () => {
          await pointer(app).move({ origin: 'viewport', x: Math.round(left.left + left.width / 2), y: Math.round(left.bottom - 10) }).click().perform();
          await pause(300);
          return centre(await waitFor(() => rectOf(app, '.djs-context-pad.open .entry[data-action="connect"]'), { what: 'the pad' }));
        },
        to: centre(right),
      },
      { what: 'a move', from: async () => ({ x: Math.round(right.left + right.width / 2), y: Math.round(right.bottom - 10) }), to: { x: Math.round(left.left + 20), y: Math.round(left.bottom + 60) } },
    ];
    // Any text selected at any moment of the drag counts, not only at its end.
    await app.driver.executeScript(
      "window.vyrSelected = ''; document.addEventListener('selectionchange', () => { window.vyrSelected ||= String(getSelection()); });"
    );
    const seen = {};
    for (const [index, { what, from, to }] of drags.entries()) {
      const start = await from();
      await app.driver.executeScript("getSelection().removeAllRanges(); window.vyrSelected = '';");
      await dragTo(app, start, to).perform();
      await pause(200);
      seen[what] = await app.driver.executeScript('return window.vyrSelected || String(getSelection());');
      if (seen[what]) screenshot(`selection-while-dragging-${index}`);
      await pointer(app).release().perform();
    }
    assert.deepEqual(seen, Object.fromEntries(drags.map(({ what }) => [what, ''])), 'text selected while dragging');
    assert.equal(await count(app, '.djs-connection'), 1, 'the connection was drawn');
    // Label editing keeps its own selection: a double click opens the editor, Ctrl+A selects its text.
    const task = (await shapes(app, 'Activity_')).sort((a, b) => a.left - b.left)[0];
    await pointer(app).move({ origin: 'viewport', x: Math.round(task.left + task.width / 2), y: Math.round(task.bottom - 15) }).doubleClick().perform();
    await waitFor(async () => (await count(app, '.djs-direct-editing-content:focus')) === 1, { what: 'the label editor' });
    await app.pressKeys('x', 'y', 'ctrl+a');
    await pause(200);
    assert.equal(await app.driver.executeScript('return String(getSelection());'), 'xy');
    await app.pressChord(Key.ESCAPE);
  });

  it('draws the element bar above the context pad of a shape under it', async () => {
    await clearCanvas(app);
    await app.dragFromBar('Tool', 0);
    await app.pressChord(Key.ESCAPE);
    // Pan the canvas (a drag on empty canvas) until the task sits under the bar, just left of
    // Copy to LLM, so that its context pad opens where the button is.
    const [task] = await shapes(app, 'Activity_');
    const copy = await rectOf(app, '.copy-btn');
    const dx = Math.round(copy.left - 4 - task.right);
    const dy = Math.round(copy.top - 4 - task.top);
    const start = await canvasPoint(app, -300, 200);
    await dragTo(app, start, { x: start.x + dx, y: start.y + dy }).release().perform();
    const moved = (await shapes(app, 'Activity_'))[0];
    // A click on empty canvas first: the toolkit swallows the first click after a pan.
    await pointer(app).move({ origin: 'viewport', ...(await canvasPoint(app, -200, 150)) }).click().perform();
    await pointer(app).move({ origin: 'viewport', x: Math.round(moved.left + moved.width / 2), y: Math.round(moved.bottom - 10) }).click().perform();
    const pad = await waitFor(() => rectOf(app, '.djs-context-pad.open'), { what: 'the context pad' });
    assert.ok(pad.left < copy.right && pad.right > copy.left && pad.top < copy.bottom, `the pad ${JSON.stringify(pad)} reaches under Copy to LLM ${JSON.stringify(copy)}`);
    screenshot('context-pad-under-bar');
    assert.equal(await hitAt(app, centre(copy)), 'copy-to-llm');
    await pointer(app).move({ origin: 'viewport', ...centre(copy) }).click().perform();
    await waitFor(async () => (await app.textOf('.copy-btn')) === 'Copied!', { what: '"Copied!"' });
  });
});
