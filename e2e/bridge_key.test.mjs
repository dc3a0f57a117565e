// The bridge key stays with the shell's page script: page code that replaces what a call could
// pass through learns nothing, and a frame inside the page cannot make a call of its own.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { launchAppForSuite } from './lib/index.mjs';

// Runs in the page: sets traps on everything page code can replace, makes one call, removes
// the traps and reports what they saw and what the call answered.
function callThroughTraps(done) {
  const seen = [];
  const note = (value) => {
    try {
      seen.push(typeof value === 'string' ? value : Object.entries(Object(value)).map(String).join(' '));
    } catch (error) {
      seen.push(String(error));
    }
  };
  const originals = { stringify: JSON.stringify, parse: JSON.parse };
  const channel = window.webkit.messageHandlers.vyr;
  const post = channel.postMessage;
  const trap = function () {
    note(this);
    return this;
  };
  for (const type of [Object, Array, String, Number]) {
    Object.defineProperty(type.prototype, 'toJSON', { value: trap, configurable: true, writable: true });
  }
  JSON.stringify = function (value, ...rest) {
    note(value);
    return originals.stringify.call(JSON, value, ...rest);
  };
  JSON.parse = function (text, ...rest) {
    note(text);
    return originals.parse.call(JSON, text, ...rest);
  };
  try {
    channel.postMessage = function (text) {
      note(text);
      return post.call(channel, text);
    };
  } catch (error) {
    // A channel that does not take the replacement is as good.
  }
  const restore = () => {
    for (const type of [Object, Array, String, Number]) delete type.prototype.toJSON;
    JSON.stringify = originals.stringify;
    JSON.parse = originals.parse;
    try {
      channel.postMessage = post;
    } catch (error) {
      // Never replaced.
    }
  };
  window.__VYR__
    .invoke('plugin:app|version', { list: [1, 'two'] }, { headers: { note: 'x' } })
    .then(
      (value) => ({ ok: true, value }),
      (error) => ({ ok: false, error: String(error) })
    )
    .then((answer) => {
      restore();
      done({ answer, seen });
    });
}

// Runs in the page: two frames, one of its own origin (srcdoc) and one of an opaque origin
// (data:), each post a call with every key candidate straight to the shell's channel and
// report whether they have a page script, can reach the top frame's, and were answered.
function framesCall(candidates, done) {
  const frameScript = `
    const report = { own: !!window.__VYR__, replies: [] };
    try { report.parentScript = !!window.parent.__VYR__; } catch (e) { report.parentScript = 'refused'; }
    const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vyr;
    report.channel = !!channel;
    const candidates = ${JSON.stringify(candidates)};
    Promise.all(candidates.map((key, i) => channel
      ? Promise.resolve(channel.postMessage(JSON.stringify({ key, id: 4000 + i, cmd: 'plugin:app|version', payload: {} })))
          .then((reply) => reply === undefined ? null : String(reply), (e) => 'error ' + e)
      : null))
      .then((replies) => { report.replies = replies; window.parent.postMessage({ frameReport: report }, '*'); });
  `;
  const html = `<!doctype html><script>${frameScript}<\/script>`;
  const reports = [];
  const frames = [];
  const onMessage = (event) => {
    if (!event.data || !event.data.frameReport) return;
    reports.push(event.data.frameReport);
    if (reports.length < 2) return;
    window.removeEventListener('message', onMessage);
    for (const frame of frames) frame.remove();
    done(reports);
  };
  window.addEventListener('message', onMessage);
  const own = document.createElement('iframe');
  own.srcdoc = html;
  const opaque = document.createElement('iframe');
  opaque.src = 'data:text/html,' + encodeURIComponent(html);
  for (const frame of [own, opaque]) {
    frame.style.display = 'none';
    frames.push(frame);
    document.body.appendChild(frame);
  }
}

describe('the bridge key of the real program', () => {
  const app = launchAppForSuite();
  let learned = [];

  it('passes through nothing page code can replace: toJSON, JSON and the channel see no key', async () => {
    const { answer, seen } = await app.driver.executeAsyncScript(callThroughTraps);
    assert.deepEqual(answer, { ok: true, value: '0.3.2' }, 'the call still works under the traps');
    learned = seen.flatMap((text) => text.match(/[0-9a-f]{64}/g) ?? []);
    assert.deepEqual(learned, [], `the traps saw: ${JSON.stringify(seen).slice(0, 400)}`);
    assert.ok(!seen.some((text) => /\bkey\b/.test(text)), `an envelope reached a trap: ${JSON.stringify(seen).slice(0, 400)}`);
    // The traps are gone again: the page's own calls are unaffected.
    assert.equal((await app.invoke('plugin:app|version', {})).value, '0.3.2');
  });

  it('leaves every call a frame inside the page posts itself unanswered', async () => {
    const candidates = [...new Set([...learned, 'f'.repeat(64), ''])];
    const reports = await app.driver.executeAsyncScript(framesCall, candidates);
    assert.equal(reports.length, 2);
    for (const report of reports) {
      assert.equal(report.own, false, 'no page script in a frame');
      assert.equal(report.channel, true, 'the toolkit lets every frame reach the channel');
      assert.deepEqual(report.replies, candidates.map(() => null), JSON.stringify(report));
    }
    assert.deepEqual(reports.map((r) => r.parentScript).sort(), [true, 'refused'].sort(),
      'only the frame of the page\'s own origin reaches the top frame (it is the page\'s own code)');
  });

  it('rejects arguments that are not an object with the bridge\'s text', async () => {
    for (const args of [[], 5, ['/home/x.vyr']]) {
      assert.deepEqual(await app.invoke('set_window_file', args), {
        ok: false,
        error: 'invalid bridge message: `payload` must be an object of arguments',
      }, JSON.stringify(args));
    }
  });
});
