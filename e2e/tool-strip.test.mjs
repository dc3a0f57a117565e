// The tool strip's four tools in the real program: each is clicked and then dragged on the
// canvas as a user does (pointer move, press, moves, release). The harness fails any of these
// tests on a page error as well.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';

import { By, Key, launchApp, waitFor } from './lib/index.mjs';

// Screen box and diagram position of every task, by element id.
const TASKS = `return Object.fromEntries([...document.querySelectorAll('.djs-shape[data-element-id^="Activity_"]')].map((g) => {
  const box = g.getBoundingClientRect();
  const at = g.transform.baseVal.consolidate().matrix;
  return [g.dataset.elementId, { x: box.x, y: box.y, width: box.width, height: box.height,
    centre: { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) },
    diagram: { x: at.e, y: at.f }, selected: g.classList.contains('selected') }];
}));`;
const VIEWPORT = "const m = document.querySelector('.editor-container .viewport').transform.baseVal.consolidate().matrix; return { x: m.e, y: m.f };";

describe("the tool strip's tools, clicked and then dragged on the canvas", () => {
  let app;
  let left;
  let right;
  const tasks = () => app.driver.executeScript(TASKS);
  const viewport = () => app.driver.executeScript(VIEWPORT);
  const pickTool = (title) => app.driver.findElement(By.css(`.tool-btn[title="${title}"]`)).click();
  const drag = (from, to) =>
    app.driver
      .actions({ async: true })
      .move({ x: from.x, y: from.y, duration: 100 })
      .press()
      .move({ x: Math.round((from.x + to.x) / 2), y: Math.round((from.y + to.y) / 2), duration: 150 })
      .move({ x: to.x, y: to.y, duration: 150 })
      .release()
      .perform();

  before(async () => {
    app = await launchApp();
    await app.closeGuide();
    await app.dragFromBar('Tool', -150);
    await app.dragFromBar('Model', 150);
    const drawn = await waitFor(async () => {
      const found = Object.entries(await tasks());
      return found.length === 2 && found;
    }, { what: 'two tasks' });
    [left, right] = drawn.sort((a, b) => a[1].x - b[1].x).map(([id]) => id);
  });
  afterEach(async () => {
    // A tool that stays active (the hand) ends with Escape; the pause lets the toolkit's
    // guard against the click that ends a drag run out before the next test clicks.
    await app.driver.actions({ async: true }).keyDown(Key.ESCAPE).keyUp(Key.ESCAPE).pause(500).perform();
  });
  after(async () => {
    await app?.quit();
  });

  it('Hand tool: a drag that starts on a task pans the view; the task stays where it is', async () => {
    const before = await tasks();
    const view = await viewport();
    await pickTool('Hand tool');
    const from = before[left].centre;
    await drag(from, { x: from.x + 60, y: from.y + 40 });
    const now = await tasks();
    assert.deepEqual(await viewport(), { x: view.x + 60, y: view.y + 40 });
    assert.deepEqual(now[left].diagram, before[left].diagram);
    assert.deepEqual([now[left].x, now[left].y], [before[left].x + 60, before[left].y + 40]);
  });

  it('Lasso tool: selects the task the drawn rectangle encloses, only that one, without panning', async () => {
    const before = await tasks();
    // Nothing is selected to begin with: a click on empty canvas.
    await app.driver.actions({ async: true }).move({ x: before[left].centre.x, y: before[left].centre.y + 200 }).click().perform();
    await waitFor(async () => Object.values(await tasks()).every((t) => !t.selected), { what: 'no selection' });
    const view = await viewport();
    await pickTool('Lasso tool');
    const box = before[left];
    await drag({ x: Math.round(box.x - 20), y: Math.round(box.y - 20) }, { x: Math.round(box.x + box.width + 20), y: Math.round(box.y + box.height + 20) });
    const now = await waitFor(async () => {
      const found = await tasks();
      return found[left].selected && found;
    }, { what: 'the enclosed task selected' });
    assert.equal(now[right].selected, false);
    assert.deepEqual(await viewport(), view);
  });

  it('Space tool: a drag to the right between the tasks moves the right one apart; the left one stays', async () => {
    const before = await tasks();
    await pickTool('Space tool');
    const between = { x: Math.round((before[left].x + before[left].width + before[right].x) / 2), y: before[left].centre.y };
    await drag(between, { x: between.x + 100, y: between.y });
    const now = await waitFor(async () => {
      const found = await tasks();
      return found[right].diagram.x !== before[right].diagram.x && found;
    }, { what: 'the right task moved' });
    assert.deepEqual(now[right].diagram, { x: before[right].diagram.x + 100, y: before[right].diagram.y });
    assert.deepEqual(now[left].diagram, before[left].diagram);
  });

  it('Global connect tool: a drag from one task to the other joins them with a sequence flow', async () => {
    const before = await tasks();
    await pickTool('Global connect tool');
    await drag(before[left].centre, before[right].centre);
    const document = app.homePath('Documents', 'connected.vyr');
    app.queueDialogAnswers({ save: document });
    await app.pressChord(Key.CONTROL, Key.SHIFT, 's');
    const saved = await waitFor(() => app.readFile(document), { what: 'the saved file' });
    const flows = saved.match(/<bpmn:sequenceFlow [^>]*>/g) ?? [];
    assert.equal(flows.length, 1, saved);
    assert.match(flows[0], new RegExp(`^<bpmn:sequenceFlow id="Flow_\\w+" sourceRef="${left}" targetRef="${right}" />$`));
  });
});
