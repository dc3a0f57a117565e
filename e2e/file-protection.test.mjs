// Saving over protected documents in the real program: a document the user may not write stays
// as it is (the page keeps its changes unsaved), and one with an ACL keeps the ACL. Root may
// write any file, so under root the program runs without capabilities, as a user would.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { APP_BINARY, By, Key, launchApp, waitFor } from './lib/index.mjs';

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures/flow.vyr');
const SECOND = 'window-w0000000000000000';

const text = (app, selector) => app.textOf(selector);
const acl = (file) => execFileSync('getfacl', ['--omit-header', '--numeric', '--absolute-names', file], { encoding: 'utf8' });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** A program named like the real one that drops every capability before it starts it. */
function unprivilegedProgram() {
  const folder = fs.mkdtempSync(path.join(process.env.VYR_E2E_TMP ?? os.tmpdir(), 'vyr-unprivileged-'));
  const program = path.join(folder, path.basename(APP_BINARY));
  const drop = process.getuid() === 0 ? 'setpriv --inh-caps=-all --ambient-caps=-all --bounding-set=-all -- ' : '';
  fs.writeFileSync(program, `#!/bin/sh\nexec ${drop}'${APP_BINARY.replaceAll("'", "'\\''")}' "$@"\n`, { mode: 0o755 });
  return { folder, program };
}

describe('saves over protected documents in the real program', () => {
  let app;
  let wrapper;
  before(async () => {
    wrapper = unprivilegedProgram();
    app = await launchApp({ binary: wrapper.program });
    await waitFor(async () => (await app.driver.findElements(By.css('.ai-types-bar'))).length === 1, { what: 'the editor page' });
    await app.driver.executeScript("localStorage.setItem('vyr-guide-seen', '1');");
    // A first start shows the guide, which arrives once the canvas has been painted.
    await waitFor(async () => (await app.driver.findElements(By.css('.overlay'))).length === 1, { what: 'the guide' });
    await app.pressChord(Key.ESCAPE);
    await waitFor(async () => (await app.driver.findElements(By.css('.overlay'))).length === 0, { what: 'no guide' });
  });
  after(async () => {
    await app?.quit();
    if (wrapper) fs.rmSync(wrapper.folder, { recursive: true, force: true });
  });

  /** Puts the fixture at ~/Documents/<name>, lets `protect` protect it and opens it through File › Open. */
  async function open(name, protect) {
    const file = app.homePath('Documents', name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.copyFileSync(fixture, file);
    protect(file);
    app.queueDialogAnswers({ open: file });
    await app.pressChord(Key.CONTROL, 'o');
    return file;
  }

  /** Draws a tool task from the AI bar beside the start event (the opened document is centred on it). */
  async function change() {
    await app.dragFromBar('Tool', 200);
    await waitFor(async () => (await text(app, '.status-indicator')) === 'Unsaved changes', { what: 'the change' });
  }

  it('keeps the ACL of a document saved with Ctrl+S', async () => {
    const file = await open('shared.vyr', (file) => {
      fs.chmodSync(file, 0o600);
      execFileSync('setfacl', ['--modify', 'group::---,user:65534:r--', file]);
    });
    const before = acl(file);
    assert.match(before, /^user:65534:r--$/m);
    await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the opened document' });

    await change();
    await app.pressChord(Key.CONTROL, 's');

    await waitFor(async () => (await text(app, '.status-indicator')) === 'Saved', { what: 'the saved state' });
    assert.match(app.readFile(file), /vyr:stepType="tool"/);
    assert.equal(acl(file), before);
    assert.equal(fs.statSync(file).mode & 0o7777, 0o640, 'the group bits still show the ACL mask r--');
  });

  it('leaves a read-only document as it is and its changes unsaved', async () => {
    const file = await open('read-only.vyr', (file) => fs.chmodSync(file, 0o444));
    await app.switchTo(SECOND);
    await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the opened document' });
    const original = fs.readFileSync(fixture, 'utf8');
    const { ino } = fs.statSync(file);

    await change();
    await app.pressChord(Key.CONTROL, 's');

    // A failed save shows nothing: the document only stays unsaved. Watch it for a while.
    for (let look = 0; look < 20; look += 1) {
      await sleep(100);
      assert.equal(await text(app, '.status-indicator'), 'Unsaved changes');
      assert.equal(app.readFile(file), original);
    }
    assert.equal(fs.statSync(file).ino, ino);
    assert.equal(fs.statSync(file).mode & 0o7777, 0o444);
    // The page's write call, made again, is refused with the reason.
    const refused = await app.invoke('plugin:fs|write_text_file', { bytes: [...Buffer.from('<x/>')] }, {
      headers: { path: encodeURIComponent(file) },
    });
    assert.deepEqual(refused, {
      ok: false,
      error: `failed to write file at path: ${file}: cannot open ${fs.realpathSync(file)} for writing: Permission denied`,
    });
    assert.equal(app.readFile(file), original);

    // Once the user may write the file, the same unsaved changes save.
    fs.chmodSync(file, 0o644);
    await app.pressChord(Key.CONTROL, 's');
    await waitFor(async () => (await text(app, '.status-indicator')) === 'Saved', { what: 'the saved state' });
    assert.match(app.readFile(file), /vyr:stepType="tool"/);
  });
});
