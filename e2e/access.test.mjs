// What the bridge refuses, with the texts the page receives.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { launchAppForSuite } from './lib/index.mjs';

describe('bridge refusals of the real program', () => {
  const app = launchAppForSuite();

  it('refuses facility commands that no grant names', async () => {
    for (const key of ['plugin:fs|remove', 'plugin:process|exit', 'plugin:fs|read_dir']) {
      assert.deepEqual(await app.invoke(key, {}), { ok: false, error: `Command ${key} not allowed by ACL` }, key);
    }
  });

  it('answers names that are none of the own commands with "not found", letter case included', async () => {
    for (const name of ['no_such_command', 'Get_pending_file', 'GET_STARTUP_ARGS']) {
      assert.deepEqual(await app.invoke(name, {}), { ok: false, error: `Command ${name} not found` }, name);
    }
  });

  it('keeps the window-state commands to main', async () => {
    const key = 'plugin:window-state|filename';
    const fromMain = await app.invoke(key, {});
    assert.equal(fromMain.ok, true, JSON.stringify(fromMain));
    assert.equal(fromMain.value, '.window-state.json');

    await app.call('open_new_window', { x: 20, y: 20 });
    await app.switchTo('window-w0000000000000000');
    assert.deepEqual(await app.invoke(key, {}), { ok: false, error: `Command ${key} not allowed by ACL` });
    // Everything the page itself needs is granted to further windows as well.
    assert.equal((await app.invoke('plugin:app|version', {})).value, '0.3.2');
  });

  it('rejects a mistyped or raw-bytes argument of an own command', async () => {
    const mistyped = await app.invoke('set_window_file', { path: 5 });
    assert.equal(mistyped.ok, false);
    assert.match(mistyped.error, /^invalid args `path` for command `set_window_file`: invalid type: integer `5`/);
    const raw = await app.invoke('set_window_file', { bytes: [1, 2, 3] });
    assert.equal(raw.ok, false);
    assert.match(raw.error, /^invalid args `path` for command `set_window_file`/);
    assert.deepEqual(await app.invoke('set_window_file', {}), { ok: true, value: null });
  });
});
