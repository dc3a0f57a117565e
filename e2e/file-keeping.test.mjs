// Saving over a document in the real program keeps the file itself: a document of another
// user, with an ACL, an extended attribute and a second name, keeps its owner, mode, ACL and
// attribute, and both names show the saved text. Giving the document another owner takes root.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, it } from 'node:test';

import { By, launchAppForSuite, waitFor } from './lib/index.mjs';

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures/flow.vyr');
const NOBODY = 65534;

const text = (app, selector) => app.textOf(selector);
const acl = (file) => execFileSync('getfacl', ['--omit-header', '--numeric', '--absolute-names', file], { encoding: 'utf8' });
const python = (code, ...args) => execFileSync('python3', ['-c', code, ...args], { encoding: 'utf8' });
const setNote = (file, value) => python('import os, sys; os.setxattr(sys.argv[1], "user.note", sys.argv[2].encode())', file, value);
const note = (file) => python('import os, sys; print(os.getxattr(sys.argv[1], "user.note").decode(), end="")', file);

describe('a document saved over in the real program keeps its file', { skip: process.getuid() !== 0 && 'needs root' }, () => {
  const app = launchAppForSuite({ closeGuide: true });

  it('keeps owner, mode, ACL, extended attribute and the second name through Ctrl+S', async () => {
    const file = app.homePath('Documents', 'shared.vyr');
    const other = app.homePath('Documents', 'shared-too.vyr');
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.copyFileSync(fixture, file);
    fs.chownSync(file, NOBODY, NOBODY);
    fs.chmodSync(file, 0o640);
    execFileSync('setfacl', ['--modify', `user:${NOBODY}:rw-,group::---`, file]);
    setNote(file, 'kept');
    fs.linkSync(file, other);
    const before = fs.statSync(file);
    const beforeAcl = acl(file);
    assert.match(beforeAcl, new RegExp(`^user:${NOBODY}:rw-$`, 'm'));

    app.queueDialogAnswers({ open: file });
    await app.pressKeys('ctrl+o');
    await waitFor(async () => (await text(app, '.status-path')) === file, { what: 'the opened document' });
    await app.dragFromBar('Tool', 200);
    await waitFor(async () => (await text(app, '.status-indicator')) === 'Unsaved changes', { what: 'the change' });
    await app.pressKeys('ctrl+s');
    await waitFor(async () => (await text(app, '.status-indicator')) === 'Saved', { what: 'the saved state' });

    const after = fs.statSync(file);
    assert.deepEqual(
      { ino: after.ino, nlink: after.nlink, uid: after.uid, gid: after.gid, mode: after.mode },
      { ino: before.ino, nlink: 2, uid: NOBODY, gid: NOBODY, mode: before.mode }
    );
    assert.equal(acl(file), beforeAcl);
    assert.equal(note(file), 'kept');
    assert.match(app.readFile(file), /vyr:stepType="tool"/);
    assert.equal(app.readFile(other), app.readFile(file));
    assert.deepEqual(fs.readdirSync(path.dirname(file)).sort(), ['shared-too.vyr', 'shared.vyr']);
    assert.equal((await app.driver.findElements(By.css('.ai-types-bar'))).length, 1, 'the page still runs');
  });
});
