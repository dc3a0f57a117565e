// The properties panel and the guide in the real program: a task becomes a model with two
// properties and is saved; screenshots of the panel and of the guide are kept for a look.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { By, Key, launchApp, waitFor } from './lib/index.mjs';

// A fresh folder per run: a shot left in the shared temp folder by another user cannot be replaced.
const SHOTS = process.env.VYR_SCREENSHOT_DIR ?? fs.mkdtempSync(path.join(os.tmpdir(), 'vyr-shots-'));

const ONE_TASK = `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" id="Definitions_1" targetNamespace="https://vyr.studio/workflow">
  <bpmn:process id="Process_1" name="Accounts" isExecutable="false">
    <bpmn:task id="Task_1" name="Account" />
  </bpmn:process>
  <bpmndi:BPMNDiagram id="BPMNDiagram_1">
    <bpmndi:BPMNPlane id="BPMNPlane_1" bpmnElement="Process_1">
      <bpmndi:BPMNShape id="Task_1_di" bpmnElement="Task_1">
        <dc:Bounds x="200" y="160" width="100" height="80" />
      </bpmndi:BPMNShape>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn:definitions>`;

// WebKitWebDriver's screenshot command does not answer for these windows; the virtual
// display is photographed instead (ImageMagick's import).
function screenshot(name) {
  const file = path.join(SHOTS, `vyr-panels-${name}.png`);
  execFileSync('import', ['-window', 'root', file]);
  return file;
}

/** Clicks the middle of an element by page position (WebDriver refuses clicks on SVG groups). */
async function clickCentre(app, selector) {
  const { x, y } = await app.driver.executeScript(
    'const r = document.querySelector(arguments[0]).getBoundingClientRect();' +
      'return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };',
    selector
  );
  await app.driver.actions({ async: true }).move({ origin: 'viewport', x, y }).click().perform();
}

const css = (app, selector) => app.driver.findElements(By.css(selector));

describe('the properties panel in the real program', () => {
  let app;
  let document;
  before(async () => {
    app = await launchApp();
    document = app.homePath('Documents', 'accounts.vyr');
    app.writeFile(document, ONE_TASK);
  });
  after(async () => {
    await app?.quit();
  });

  it('opens the guide at the first start and closes it with Escape', async () => {
    const overlay = await waitFor(async () => (await css(app, '.overlay[role="dialog"]'))[0], {
      what: 'the guide',
    });
    assert.equal(await app.driver.findElement(By.css('.step-label')).getText(), 'STEP 1 OF 5');
    // Let the welcome drawing finish before it is photographed.
    await new Promise((resolve) => setTimeout(resolve, 3500));
    console.log(`guide screenshot: ${screenshot('guide')}`);
    await app.pressChord(Key.ESCAPE);
    await waitFor(async () => (await css(app, '.overlay')).length === 0, { what: 'the guide to close' });
    assert.ok(overlay);
    assert.equal(await app.driver.executeScript("return localStorage.getItem('vyr-guide-seen');"), '1');
  });

  it('turns a task into a model with two properties and saves one property list', async () => {
    app.queueDialogAnswers({ open: document });
    await app.pressChord(Key.CONTROL, 'o');
    await waitFor(async () => (await css(app, '[data-element-id="Task_1"]')).length === 1, {
      what: 'the task on the canvas',
    });
    if ((await css(app, '.properties-panel')).length === 0) {
      await app.driver.findElement(By.css('.activity-btn[title^="Properties"]')).click();
    }
    await clickCentre(app, '[data-element-id="Task_1"]');
    const typeSelect = await waitFor(async () => (await css(app, '.properties-panel .type-select'))[0], {
      what: 'the step-type select',
    });
    await typeSelect.findElement(By.css('option[value="model"]')).click();
    const add = await waitFor(async () => (await css(app, '.prop-add button'))[0], { what: 'the model form' });
    await add.click();
    await add.click();
    const names = await waitFor(async () => {
      const inputs = await css(app, '.prop-name');
      return inputs.length === 2 ? inputs : null;
    }, { what: 'two property rows' });
    await names[0].sendKeys('id');
    await names[1].sendKeys('email');
    await app.driver.findElements(By.css('.prop-type')).then((s) => s[1].findElement(By.css('option[value="datetime"]')).click());
    console.log(`properties screenshot: ${screenshot('properties')}`);

    await app.pressChord(Key.CONTROL, 's');
    const saved = await waitFor(
      () => {
        const text = app.readFile(document);
        return text && text.includes('vyr:properties') ? text : null;
      },
      { what: 'the saved document' }
    );
    assert.equal(saved.match(/<vyr:properties>/g)?.length, 1);
    assert.match(
      saved,
      /<bpmn:task id="Task_1" name="Account" vyr:stepType="model">\s*<bpmn:extensionElements>\s*<vyr:properties>\s*<vyr:property name="id" type="str" \/>\s*<vyr:property name="email" type="datetime" \/>\s*<\/vyr:properties>/
    );
    const indicator = () =>
      app.driver.executeScript("return document.querySelector('.status-indicator').textContent;");
    await waitFor(async () => (await indicator()) === 'Saved', { what: 'the saved indicator' });
  });
});
