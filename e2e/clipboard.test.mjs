// Copy to LLM in the real program, read back from the display's clipboard: it holds the document
// that Save writes. On the way WebKitGTK turns every U+00A0 into U+0020, for any text a page
// writes to the clipboard (navigator.clipboard.writeText, a ClipboardItem or a copy event alike),
// so that is the one difference, and the page's own write of the same text shows it is not ours.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { describe, it } from 'node:test';

import { By, Key, launchAppForSuite, waitFor } from './lib/index.mjs';

const readClipboard = () => execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8' });
const text = (app, selector) => app.textOf(selector);

// Read leniently, the references put a NUL and other controls, a tab and a carriage return into
// the names; the no-break space and the astral character stand as they are.
const HOSTILE = 'a&#0;b&#1;c&#9;d&#13;e\u00a0f\u{1F600}g ]]&gt; &lt;&amp;&quot;';
const DOCUMENT = `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" id="D">
  <bpmn:process id="P" name="${HOSTILE}">
    <bpmn:task id="T" name="${HOSTILE}" />
    <bpmn:textAnnotation id="N"><bpmn:text>${HOSTILE}</bpmn:text></bpmn:textAnnotation>
  </bpmn:process>
  <bpmndi:BPMNDiagram id="Dg">
    <bpmndi:BPMNPlane id="Pl" bpmnElement="P">
      <bpmndi:BPMNShape id="T_di" bpmnElement="T"><dc:Bounds x="100" y="100" width="100" height="80" /></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="N_di" bpmnElement="N"><dc:Bounds x="300" y="100" width="100" height="30" /></bpmndi:BPMNShape>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn:definitions>`;

describe('Copy to LLM in the real program', () => {
  const app = launchAppForSuite({ closeGuide: true });

  it('puts the document Save writes on the clipboard', async () => {
    const file = app.homePath('Documents', 'hostile.vyr');
    app.writeFile(file, DOCUMENT);
    app.queueDialogAnswers({ open: file });
    await app.pressChord(Key.CONTROL, 'o');
    await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the opened document' });

    const copy = await app.driver.findElement(By.css('[data-testid="copy-to-llm"]'));
    await copy.click();
    await waitFor(async () => (await copy.getText()) === 'Copied!', { what: '"Copied!"' });
    const copied = readClipboard();

    await app.pressChord(Key.CONTROL, 's');
    const saved = await waitFor(() => (app.readFile(file) !== DOCUMENT ? app.readFile(file) : null), { what: 'the saved file' });
    assert.ok(saved.includes('\u00a0') && saved.includes('\u{1F600}'), saved);
    assert.equal(copied, saved.replaceAll('\u00a0', ' '));

    const written = await app.driver.executeAsyncScript(function (text, done) {
      navigator.clipboard.writeText(text).then(() => done('written'), (error) => done(String(error)));
    }, saved);
    assert.equal(written, 'written');
    assert.equal(readClipboard(), copied, "the web view's own write of the saved text");
  });
});
