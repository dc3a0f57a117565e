// Saving over protected documents in the real program: a document the user may not write stays
// as it is (the page keeps its changes unsaved), one with an ACL keeps the ACL, a FIFO or a
// socket at the name stays what it is, and a document written in place keeps a copy of its old
// text meanwhile. Root may write any file, so under root the program runs without capabilities,
// as a user would.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { APP_BINARY, Key, launchApp, waitFor } from './lib/index.mjs';

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures/flow.vyr');
const SECOND = 'window-w0000000000000000';
const THIRD = 'window-w0000000000000001';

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
    await app.closeGuide();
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

  /** The page's write call for `file`, as the editor makes it. */
  const write = (file, text) =>
    app.invoke('plugin:fs|write_text_file', { bytes: [...Buffer.from(text)] }, { headers: { path: encodeURIComponent(file) } });

  it('refuses to save over a FIFO or a socket, which stay as they are', async () => {
    const fifo = app.homePath('Documents', 'pipe.vyr');
    execFileSync('mkfifo', [fifo]);
    const socket = app.homePath('Documents', 'server.vyr');
    const server = net.createServer((connection) => connection.end('still here'));
    await new Promise((resolve) => server.listen(socket, resolve));
    try {
      for (const file of [fifo, socket]) {
        assert.deepEqual(await write(file, '<x/>'), {
          ok: false,
          error: `failed to write file at path: ${file}: it is not a regular file`,
        });
      }
      assert.ok(fs.lstatSync(fifo).isFIFO());
      assert.ok(fs.lstatSync(socket).isSocket());
      const answer = await new Promise((resolve, reject) => {
        const client = net.connect(socket);
        let got = '';
        client.on('data', (data) => { got += data; });
        client.on('end', () => resolve(got));
        client.on('error', reject);
      });
      assert.equal(answer, 'still here', 'the server is still reached at its name');
    } finally {
      server.close();
    }
  });

  it('saves a document with two names in a folder it may not write, keeping the old text in its own folder meanwhile', async () => {
    const folder = app.homePath('Documents', 'locked');
    const other = path.join(folder, 'other.vyr');
    const file = await open('locked/plan.vyr', (file) => {
      fs.linkSync(file, other);
      fs.chmodSync(path.dirname(file), 0o555);
    });
    try {
      await app.switchTo(THIRD);
      await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the opened document' });
      const original = fs.readFileSync(fixture, 'utf8');

      // Where no copy can be made, the save fails and the file stays as it was.
      const identifier = 'studio.vyr.vyr-studio';
      fs.mkdirSync(path.join(app.dirs.state, identifier));
      fs.writeFileSync(path.join(app.dirs.state, identifier, 'save-copies'), 'a file in the way');
      const real = fs.realpathSync(file);
      assert.deepEqual(await write(file, '<x/>'), {
        ok: false,
        error: `failed to write file at path: ${file}: cannot keep a copy of ${real} before writing it in place: Not a directory`,
      });
      assert.equal(app.readFile(file), original);
      fs.rmSync(path.join(app.dirs.state, identifier, 'save-copies'));

      await change();
      await app.pressChord(Key.CONTROL, 's');

      await waitFor(async () => (await text(app, '.status-indicator')) === 'Saved', { what: 'the saved state' });
      assert.match(app.readFile(file), /vyr:stepType="tool"/);
      assert.equal(app.readFile(other), app.readFile(file), 'both names keep the one file');
      assert.deepEqual(fs.readdirSync(folder).sort(), ['other.vyr', 'plan.vyr']);
      const kept = path.join(app.dirs.state, identifier, 'save-copies');
      assert.equal(fs.statSync(kept).mode & 0o777, 0o700, 'a private folder');
      assert.deepEqual(fs.readdirSync(kept), [], 'the copy went once the new text was on disk');
    } finally {
      fs.chmodSync(folder, 0o755);
    }
  });
});
