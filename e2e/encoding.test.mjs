// Documents from older modelers in the real program: a file in the legacy encoding its
// declaration names, or in UTF-16 with a byte-order mark, keeps its letters through open and
// save; a UTF-8 file reads as UTF-8 whatever its declaration says; character references name
// their characters, those above U+FFFF included. Saved files are UTF-8.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { By, Key, launchApp, waitFor } from './lib/index.mjs';

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');
const SECOND = 'window-w0000000000000000';
const THIRD = 'window-w0000000000000001';
const FOURTH = 'window-w0000000000000002';
const NAME = 'T\u00e2che \u00e9t\u00e9';

const text = (app, selector) => app.textOf(selector);

describe('documents in a legacy encoding in the real program', () => {
  let app;
  before(async () => {
    app = await launchApp();
    await waitFor(async () => (await app.driver.findElements(By.css('.ai-types-bar'))).length === 1, { what: 'the editor page' });
    await app.driver.executeScript("localStorage.setItem('vyr-guide-seen', '1');");
    if ((await app.driver.findElements(By.css('.overlay'))).length > 0) await app.pressChord(Key.ESCAPE);
  });
  after(async () => {
    await app?.quit();
  });

  /** Puts a fixture (or the given bytes) into the home folder and opens it through File › Open. */
  async function open(fixture, bytes = fs.readFileSync(path.join(fixtures, fixture))) {
    const file = app.homePath('Documents', fixture);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, bytes);
    app.queueDialogAnswers({ open: file });
    await app.pressChord(Key.CONTROL, 'o');
    return file;
  }

  /** Saves the document of the current window and returns the text of its file, read as UTF-8. */
  async function saved(file) {
    await app.pressChord(Key.CONTROL, 's');
    const bytes = await waitFor(
      () => {
        const bytes = fs.readFileSync(file);
        return bytes.includes(Buffer.from('encoding="UTF-8"')) ? bytes : null;
      },
      { what: 'the saved file' }
    );
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  }

  it('opens a Latin-1 file with its letters and saves it as UTF-8', async () => {
    const file = await open('latin1.vyr');
    await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the opened document' });
    const label = await text(app, '[data-element-id="Task_1"]');
    assert.ok(label.includes(NAME), label);
    const savedText = await saved(file);
    assert.match(savedText, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<bpmn:definitions /);
    assert.match(savedText, /<bpmn:task id="Task_1" name="Tâche été" \/>/);
  });

  it('reads a UTF-8 file that declares ISO-8859-1 as UTF-8', async () => {
    const file = await open('utf8-declared-latin1.vyr');
    await app.switchTo(SECOND);
    await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the document in the second window' });
    const label = await text(app, '[data-element-id="Task_1"]');
    assert.ok(label.includes(NAME), label);
  });

  it('opens a UTF-16 file by its byte-order mark and saves it as UTF-8', async () => {
    const document = fs.readFileSync(path.join(fixtures, 'latin1.vyr'), 'latin1').replace('ISO-8859-1', 'UTF-16');
    const file = await open('utf16.vyr', Buffer.from(`\uFEFF${document}`, 'utf16le').swap16());
    await app.switchTo(THIRD);
    await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the document in the third window' });
    const savedText = await saved(file);
    assert.match(savedText, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<bpmn:definitions /);
    assert.match(savedText, /<bpmn:task id="Task_1" name="Tâche été" \/>/);
  });

  it('reads character references above U+FFFF as their characters and saves those characters', async () => {
    // Its document type names a DTD whose address holds "&b;": a literal, no entity reference.
    const file = await open('references.vyr');
    await app.switchTo(FOURTH);
    await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the document in the fourth window' });
    const label = await text(app, '[data-element-id="Task_1"]');
    assert.ok(label.includes('Smile \u{1F600} launch \u{1F680}'), label);
    await app.pressChord(Key.CONTROL, 's');
    // The file declares UTF-8 already: the saved one is known by its lost document type.
    const savedText = await waitFor(
      () => {
        const written = fs.readFileSync(file, 'utf8');
        return written.includes('<!DOCTYPE') ? null : written;
      },
      { what: 'the saved file' }
    );
    assert.match(savedText, /<bpmn:task id="Task_1" name="Smile \u{1F600} launch \u{1F680}" \/>/u);
    assert.match(savedText, /<bpmn:text>think \u{1F9E0}<\/bpmn:text>/u);
  });
});
