// Undo and redo in the real program with keys pressed on the display: typed into a form and
// undone before the form's write was due, the typing is what goes, and every step comes back.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { By, launchApp, waitFor } from './lib/index.mjs';

const css = (app, selector) => app.driver.findElements(By.css(selector));
const TASK_LABELS = '.djs-shape[data-element-id^="Activity_"] [data-vyr-label]';
const taskLabels = (app) =>
  app.driver.executeScript(
    'return [...document.querySelectorAll(arguments[0])].map((l) => l.textContent).sort();',
    TASK_LABELS
  );
const nameField = (app) => app.driver.executeScript("const f = document.getElementById('Name'); return f && [f.placeholder, f.value];");
const ruleLabel = (app) =>
  app.driver.executeScript(
    "const t = [...document.querySelectorAll('.djs-shape[data-element-id^=\"Activity_\"]')].find((s) => s.querySelector('[data-vyr-label]').textContent === 'Rule');" +
      "return t ? t.querySelector('text.djs-label')?.textContent ?? '' : null;"
  );

describe('an undo pressed while a form write waits, in the real program', () => {
  let app;
  before(async () => {
    app = await launchApp();
    await app.closeGuide();
    if ((await css(app, '.properties-panel')).length === 0) {
      await app.driver.findElement(By.css('.activity-btn[title^="Properties"]')).click();
    }
  });
  after(async () => {
    await app?.quit();
  });

  it('takes back the typing, then B, and brings both back', async () => {
    await app.dragFromBar('Rule', -150);
    await app.dragFromBar('Tool', 150);
    await waitFor(async () => (await taskLabels(app)).length === 2, { what: 'tasks A and B' });

    // The toolkit swallows a click that follows a drop too closely: click until A is selected.
    const rule = "[...document.querySelectorAll('.djs-shape')].find((s) => s.querySelector('[data-vyr-label]')?.textContent === 'Rule')";
    await waitFor(
      async () => {
        await app.clickPagePoint(await app.middleOf(rule));
        return (await nameField(app))?.[0] === 'Rule name';
      },
      { what: "A's form" }
    );
    await app.driver.findElement(By.id('Name')).click();

    // One run of keys, 30 ms apart: Ctrl+Z arrives well inside the form's write delay.
    await app.pressKeys('T', 'y', 'p', 'e', 'd', 'ctrl+z');
    await waitFor(async () => (await nameField(app))?.[1] === '', { what: 'the typing undone in the field' });
    assert.deepEqual(await taskLabels(app), ['Rule', 'Tool'], 'B is still there');
    assert.equal(await ruleLabel(app), '');

    await app.pressKeys('ctrl+z');
    await waitFor(async () => (await taskLabels(app)).length === 1, { what: 'B undone' });
    await app.pressKeys('ctrl+shift+z');
    await waitFor(async () => (await taskLabels(app)).length === 2, { what: 'B redone' });

    // Ctrl+Y is the toolkit's redo, while the canvas has the focus.
    const blank = await app.middleOf("document.querySelector('.editor-container')");
    await app.clickPagePoint({ x: blank.x, y: blank.y + 200 });
    await app.pressKeys('ctrl+y');
    await waitFor(async () => (await ruleLabel(app)) === 'Typed', { what: 'the typing redone' });

    const file = app.homePath('Documents', 'undone.vyr');
    app.queueDialogAnswers({ save: file });
    await app.pressKeys('ctrl+shift+s');
    const saved = await waitFor(() => app.readFile(file), { what: 'the saved file' });
    assert.match(saved, /<bpmn:task id="Activity_\w+" name="Typed" vyr:stepType="rule" \/>/);
    assert.match(saved, /<bpmn:task id="Activity_\w+" vyr:stepType="tool" \/>/);
  });
});
