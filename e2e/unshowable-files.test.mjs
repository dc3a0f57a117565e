// A file that cannot be shown, asked for in a window that is in use: no window is left for it,
// and the window that asked keeps the focus, its document and its keys.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { launchApp, waitFor } from './lib/index.mjs';

const fixture = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures/flow.vyr'), 'utf8');
const FIRST = 'window-w0000000000000000';
const SECOND = 'window-w0000000000000001';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const withDoctype = (subset) => fixture.replace('<bpmn:definitions', `<!DOCTYPE bpmn:definitions [${subset}]>\n<bpmn:definitions`);
const UNSHOWABLE = {
  'no diagram': fixture.replace(/<bpmndi:BPMNDiagram[\s\S]*<\/bpmndi:BPMNDiagram>/, ''),
  'an entity declaration': withDoctype('<!ENTITY who "me">').replace('id="StartEvent_1"', 'id="StartEvent_1" name="&who;"'),
  'an attribute default': withDoctype('<!ATTLIST bpmn:startEvent name CDATA "x">'),
  unreadable: null,
};
// Passes every check a window can make before it asks for another: its drawing fails half-way.
const DRAWN_HALF_WAY = fixture.replace(
  '<bpmn:startEvent id="StartEvent_1" />',
  '<bpmn:subProcess id="StartEvent_1"><bpmn:task id="Inner" /></bpmn:subProcess><bpmn:task id="StartEvent_1_plane" />'
).replace(
  '</bpmndi:BPMNPlane>',
  '<bpmndi:BPMNShape id="P_di" bpmnElement="StartEvent_1_plane"><dc:Bounds x="300" y="160" width="100" height="80" /></bpmndi:BPMNShape></bpmndi:BPMNPlane>'
).replace(
  '</bpmndi:BPMNDiagram>',
  '</bpmndi:BPMNDiagram><bpmndi:BPMNDiagram id="D2"><bpmndi:BPMNPlane id="Pl2" bpmnElement="StartEvent_1"><bpmndi:BPMNShape id="Inner_di" bpmnElement="Inner"><dc:Bounds x="100" y="100" width="100" height="80" /></bpmndi:BPMNShape></bpmndi:BPMNPlane></bpmndi:BPMNDiagram>'
);

describe('files that cannot be shown, asked for in a window in use, in the real program', () => {
  let app;
  let own;
  before(async () => {
    app = await launchApp();
    await app.closeGuide();
    // main shows a file of its own.
    own = app.homePath('Documents', 'own.vyr');
    app.writeFile(own, fixture);
    app.queueDialogAnswers({ open: own });
    await app.pressKeys('ctrl+o');
    await waitFor(async () => (await app.textOf('.status-path')) === own, { what: 'main showing its own file' });
  });
  after(async () => {
    await app?.quit();
  });

  const state = async () => ({
    windows: Object.keys(await app.windowsByLabel()).sort(),
    path: await app.textOf('.status-path'),
    indicator: await app.textOf('.status-indicator'),
    focused: await app.call('plugin:window|is_focused', { label: 'main' }),
  });
  /** Ctrl+S, pressed as a user presses it, saves main's own file: the comment goes. */
  async function keysReachMain() {
    app.writeFile(own, `${fixture}\n<!-- not saved yet -->\n`);
    await waitFor(() => app.call('plugin:window|is_focused', { label: 'main' }), { what: 'the focus on main' });
    await app.pressKeys('ctrl+s');
    await waitFor(() => !app.readFile(own).includes('not saved yet'), { what: "main's file saved" });
  }
  const untouched = () => ({ windows: ['main'], path: own, indicator: 'Saved', focused: true });

  for (const [kind, text] of Object.entries(UNSHOWABLE)) {
    const file = () => app.homePath('Documents', `${kind.replaceAll(' ', '-')}.vyr`);

    it(`File › Open (${kind}) opens no window`, async () => {
      if (text !== null) app.writeFile(file(), text);
      const asked = app.dialogLog().length;
      app.queueDialogAnswers({ open: file() });
      await app.pressKeys('ctrl+o');
      await waitFor(() => app.dialogLog().length > asked, { what: 'the open dialog' });
      await sleep(1500);
      assert.deepEqual(await state(), untouched());
    });

    it(`"file:open-request" (${kind}) opens no window`, async () => {
      if (text !== null) app.writeFile(file(), text);
      await app.call('plugin:event|emit_to', {
        target: { kind: 'WebviewWindow', label: 'main' },
        event: 'file:open-request',
        payload: file(),
      });
      await sleep(1500);
      assert.deepEqual(await state(), untouched());
    });
  }

  it('leaves the keys with main', async () => {
    await keysReachMain();
  });

  it('took no window label for any of them, and opens a file that can be shown beside main', async () => {
    const other = app.homePath('Documents', 'other.vyr');
    app.writeFile(other, fixture);
    app.queueDialogAnswers({ open: other });
    await app.pressKeys('ctrl+o');
    await app.switchTo(FIRST);
    await waitFor(async () => (await app.textOf('.status-path')) === other, { what: 'the other file in a new window' });
    await app.pressKeys('ctrl+w');
    await waitFor(async () => !(await app.windowsByLabel())[FIRST], { what: 'the new window to close' });
    await app.switchTo('main');
  });

  it('closes a window whose drawing fails after main handed the file over; main keeps its document', async () => {
    const file = app.homePath('Documents', 'drawn-half-way.vyr');
    app.writeFile(file, DRAWN_HALF_WAY);
    // The window opened for it reports the failed import before it closes itself.
    app.expectPageErrors('Failed to import XML:');
    app.queueDialogAnswers({ open: file });
    await app.switchTo('main');
    await app.pressKeys('ctrl+o');
    await waitFor(async () => (await app.handles()).length === 2, { what: 'the window opened for the file' });
    await waitFor(async () => (await app.handles()).length === 1, { what: 'that window to close itself' });
    await app.switchTo('main');
    assert.equal(await app.textOf('.status-path'), own);
    assert.equal(await app.textOf('.status-indicator'), 'Saved');
    assert.equal((await app.windowsByLabel())[SECOND], undefined);
    await keysReachMain();
  });
});
