// A name picked in the save dialog in a folder that others may write, where a link to a private
// file appears after the pick: the real program does not follow it, neither for the page's own
// bridge calls nor for the editor's Save, and the private file stays as it was.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { By, Key, launchApp, waitFor } from './lib/index.mjs';

const SAVE_OPTIONS = { title: 'Save Diagram As', defaultPath: 'diagram.vyr' };

const text = (app, selector) => app.textOf(selector);

// As the page writes a document: raw bytes, the path in a header.
const writeText = (app, file, content) =>
  app.invoke('plugin:fs|write_text_file', { bytes: [...Buffer.from(content)] }, { headers: { path: encodeURIComponent(file) } });

// What another user does: a link at `name`, in place of whatever stood there.
function plantLink(target, name) {
  fs.symlinkSync(target, `${name}.planted`);
  fs.renameSync(`${name}.planted`, name);
}

describe('a link planted at a picked name in the real program', () => {
  let app;
  let shared;
  let bashrc;
  let keys;
  before(async () => {
    app = await launchApp();
    shared = path.join(app.dirs.root, 'shared');
    fs.mkdirSync(shared);
    fs.chmodSync(shared, 0o777);
    bashrc = app.homePath('.bashrc');
    keys = app.homePath('.ssh', 'authorized_keys');
    app.writeFile(bashrc, 'RC');
    app.writeFile(keys, 'KEYS');
    await waitFor(async () => (await app.driver.findElements(By.css('.ai-types-bar'))).length === 1, {
      what: 'the editor page',
    });
  });
  after(async () => {
    await app?.quit();
  });

  it('refuses the save through it and keeps its target forbidden by its own path', async () => {
    const picked = path.join(shared, 'plan.vyr');
    app.queueDialogAnswers({ save: picked });
    assert.equal(await app.call('plugin:dialog|save', { options: SAVE_OPTIONS }), picked);
    plantLink(bashrc, picked);

    assert.deepEqual(await writeText(app, picked, '<definitions/>'), { ok: false, error: `forbidden path: ${picked}` });
    assert.equal(app.readFile(bashrc), 'RC');
    assert.ok(fs.lstatSync(picked).isSymbolicLink(), 'nothing was written in place of the link');
    for (const target of [bashrc, keys]) {
      assert.deepEqual(await app.invoke('plugin:fs|read_text_file', { path: target }), {
        ok: false,
        error: `forbidden path: ${target}`,
      });
      assert.deepEqual(await writeText(app, target, 'evil'), { ok: false, error: `forbidden path: ${target}` });
    }
    plantLink(keys, picked);
    assert.deepEqual(await app.invoke('plugin:fs|read_text_file', { path: picked }), {
      ok: false,
      error: `forbidden path: ${picked}`,
    });
    assert.equal(app.readFile(keys), 'KEYS');

    // The pick still stands for the name itself once the link is gone.
    fs.unlinkSync(picked);
    assert.deepEqual(await writeText(app, picked, '<definitions/>'), { ok: true, value: null });
    assert.equal(app.readFile(picked), '<definitions/>');
  });

  it("leaves the file outside as it was when the editor's Save meets the link", async () => {
    const document = path.join(shared, 'team.vyr');
    app.queueDialogAnswers({ save: document });
    await app.pressChord(Key.CONTROL, Key.SHIFT, 's');
    await waitFor(async () => (await text(app, '.status-path')) === document, { what: 'the saved document' });
    assert.match(app.readFile(document), /^<\?xml /);

    plantLink(bashrc, document);
    await app.pressChord(Key.CONTROL, 's');
    // A Save As to a second name comes after that save: once it has landed, so has the first.
    const second = path.join(shared, 'second.vyr');
    app.queueDialogAnswers({ save: second });
    await app.pressChord(Key.CONTROL, Key.SHIFT, 's');
    await waitFor(async () => (await text(app, '.status-path')) === second, { what: 'the second document' });

    assert.equal(app.readFile(bashrc), 'RC');
    assert.ok(fs.lstatSync(document).isSymbolicLink(), 'the save wrote nothing in place of the link');
    assert.match(app.readFile(second), /^<\?xml /);
  });
});
