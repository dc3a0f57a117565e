// The editor in the real program: a task drawn from the AI bar is saved through Save As and
// reopened from disk in a second window.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { By, Key, launchApp, waitFor } from './lib/index.mjs';

const SECOND = 'window-w0000000000000000';

const css = (app, selector) => app.driver.findElements(By.css(selector));
const text = (app, selector) => app.textOf(selector);

describe('drawing, saving and reopening a workflow in the real program', () => {
  let app;
  let document;
  before(async () => {
    app = await launchApp();
    document = app.homePath('Documents', 'drawn.vyr');
    await app.closeGuide();
  });
  after(async () => {
    await app?.quit();
  });

  it('draws a tool task dragged from the AI bar', async () => {
    await app.dragFromBar('Tool', 0);
    await waitFor(async () => (await css(app, '.djs-shape[data-element-id^="Activity_"] [data-vyr-label]')).length === 1, {
      what: 'the new task',
    });
    assert.equal(await text(app, '.djs-shape[data-element-id^="Activity_"] [data-vyr-label]'), 'Tool');
    assert.equal(await text(app, '.status-indicator'), 'Unsaved changes');
  });

  it('saves it through Save As with the step type in the file', async () => {
    app.queueDialogAnswers({ save: document });
    await app.pressChord(Key.CONTROL, Key.SHIFT, 's');
    const saved = await waitFor(() => app.readFile(document), { what: 'the written file' });
    assert.match(saved, /<bpmn:task id="Activity_\w+" vyr:stepType="tool" \/>/);
    assert.match(saved, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<bpmn:definitions /);
    await waitFor(async () => (await text(app, '.status-indicator')) === 'Saved', { what: 'the saved state' });
    assert.equal(await text(app, '.status-path'), document);
    const title = await app.call('plugin:window|title', { label: 'main' });
    assert.equal(title, 'VYR Studio 0.3.2 \u2014 drawn.vyr');
    const [request] = app.dialogLog().filter((d) => d.dialog === 'save');
    assert.equal(request.request.title, 'Save Diagram As');
    assert.equal(request.request.defaultPath, 'diagram.vyr');
  });

  it('reopens the file in a second window, since this one has a file', async () => {
    app.queueDialogAnswers({ open: document });
    await app.pressChord(Key.CONTROL, 'o');
    await app.switchTo(SECOND);
    await waitFor(async () => (await text(app, '.status-path')) === document, {
      what: 'the document in the second window',
    });
    assert.equal(await text(app, '.djs-shape[data-element-id^="Activity_"] [data-vyr-label]'), 'Tool');
    assert.equal(await text(app, '.status-indicator'), 'Saved');
  });

  it('takes one zoom step per Ctrl+= pressed on the display while the canvas has the focus', async () => {
    const scale = () =>
      app.driver.executeScript(
        "return document.querySelector('.editor-container .viewport').transform.baseVal.consolidate().matrix.a;"
      );
    await app.driver.findElement(By.css('.editor-container svg')).click();
    const before = await scale();
    await app.pressKeys('ctrl+equal');
    await waitFor(async () => (await scale()) !== before, { what: 'a zoom step' });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.ok(Math.abs((await scale()) / before - 1.1616) < 0.01, `scale went from ${before} to ${await scale()}`);
  });
});
