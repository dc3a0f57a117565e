// The shell's page script: the bridge between this page and native code. Injected at document
// start into the top frame only. The invoke key lives in this closure and nowhere else: a
// message without it is dropped by the shell unanswered.
(function () {
  'use strict';
  if (window.top !== window || window.__VYR__) return;

  const INVOKE_KEY = "__VYR_INVOKE_KEY__";
  const WINDOW_LABEL = "__VYR_WINDOW_LABEL__";
  // The shell's limits and the texts it refuses calls with (shell/core/bridge_limits.hpp).
  const LIMITS = __VYR_BRIDGE_LIMITS__;
  const MAX_MESSAGE_BYTES = LIMITS.maxMessageBytes;
  const MAX_NESTING = LIMITS.maxNesting;
  const REFUSALS = LIMITS.refusals;

  // Everything the key passes through is taken now, before any page code runs: page code may
  // replace JSON, toJSON methods or the channel later, and must never see the envelope.
  const channel = window.webkit.messageHandlers.vyr;
  const post = channel.postMessage.bind(channel);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const call = Function.prototype.call;
  const fromCharCode = String.fromCharCode;
  const applyFunction = call.bind(Function.prototype.apply);
  const subarray = call.bind(Uint8Array.prototype.subarray);
  const btoaOf = window.btoa.bind(window);
  const atobOf = window.atob.bind(window);
  const fromBase64 = typeof Uint8Array.fromBase64 === 'function' ? Uint8Array.fromBase64.bind(Uint8Array) : null;
  const PromiseType = Promise;
  const getRandomValues = window.crypto.getRandomValues.bind(window.crypto);

  // One token per page load: deliveries meant for an earlier page of this window (handler ids
  // restart at 1 on every page) are told apart from this page's own.
  const PAGE_INSTANCE = (function () {
    const words = new Uint32Array(4);
    getRandomValues(words);
    let text = '';
    for (let i = 0; i < words.length; i++) text += (words[i] + 0x100000000).toString(16).slice(1);
    return text;
  })();
  // Only primitives are stringified here, so no toJSON is ever looked up for the key.
  const ENVELOPE_HEAD = '{"key":' + stringify(INVOKE_KEY) + ',"page":' + stringify(PAGE_INSTANCE) + ',"id":';

  const pending = new Map();
  const callbacks = new Map();
  let nextCallId = 1;
  let nextCallbackId = 1;

  function toBase64(bytes) {
    let binary = '';
    const chunk = 0x8000;
    for (let i = 0; i < bytes.length; i += chunk) {
      binary += applyFunction(fromCharCode, null, subarray(bytes, i, i + chunk));
    }
    return btoaOf(binary);
  }

  // A raw answer (a read file's bytes) as the ArrayBuffer the page expects.
  function bytesOf(base64) {
    if (fromBase64) return fromBase64(base64).buffer;
    const binary = atobOf(base64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes.buffer;
  }

  // Bytes of `text` once encoded as UTF-8: one more for each unit from U+0080, one more again
  // for each from U+0800 that is not half of a surrogate pair (lone ones are refused first).
  function utf8Length(text) {
    const beyondAscii = text.replace(/[\x00-\x7f]+/g, '');
    const beyondTwoBytes = beyondAscii.replace(/[\x80-\u07ff\ud800-\udfff]+/g, '');
    return text.length + beyondAscii.length + beyondTwoBytes.length;
  }

  // The checks below read only the JSON of the page's own arguments, never the key, so they
  // may use the built-ins as they are now (and stay fast on documents of many megabytes).
  function escapedAt(text, at) {
    let backslashes = 0;
    while (at - 1 - backslashes >= 0 && text.charCodeAt(at - 1 - backslashes) === 0x5c) backslashes++;
    return backslashes % 2 === 1;
  }

  // Nesting of a JSON text as JSON.stringify writes it: strings are skipped whole.
  function nestedDeeperThan(text, limit) {
    if (text.replace(/[^[{]+/g, '').length <= limit) return false;  // too few openings anyway
    let depth = 0;
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (c === 0x22) {
        let end = i;
        do end = text.indexOf('"', end + 1); while (end > 0 && escapedAt(text, end));
        if (end < 0) return false;
        i = end;
      } else if (c === 0x5b || c === 0x7b) {
        if (++depth > limit) return true;
      } else if (c === 0x5d || c === 0x7d) {
        depth--;
      }
    }
    return false;
  }

  // JSON.stringify writes a lone surrogate as a \udXXX escape (a pair stays as it is), which no
  // JSON reader of the shell accepts.
  const LONE_SURROGATE = /(?:^|[^\\])(?:\\\\)*\\u(d[89a-f][0-9a-f]{2})/i;

  // A refusal's text with its "{}" filled in, as the shell fills it.
  function refusal(text, value) {
    const at = text.indexOf('{}');
    return at < 0 ? text : text.slice(0, at) + value + text.slice(at + 2);
  }

  // Why the shell could not take a call made of these JSON pieces plus `asciiBytes` bytes of
  // envelope and raw data, or null: the shell's checks in the shell's order, so that a call
  // both would refuse gets the same text.
  function unsendable(pieces, asciiBytes) {
    let units = 0;
    for (let i = 0; i < pieces.length; i++) units += pieces[i].length;
    if (asciiBytes + units * 3 > MAX_MESSAGE_BYTES) {
      let bytes = asciiBytes;
      for (let i = 0; i < pieces.length; i++) bytes += utf8Length(pieces[i]);
      if (bytes > MAX_MESSAGE_BYTES) return refusal(REFUSALS.tooLarge, String(bytes));
    }
    for (let i = 0; i < pieces.length; i++) {
      if (nestedDeeperThan(pieces[i], MAX_NESTING)) return REFUSALS.tooDeep;
    }
    for (let i = 0; i < pieces.length; i++) {
      const lone = pieces[i].indexOf('\\u') >= 0 ? LONE_SURROGATE.exec(pieces[i]) : null;
      if (lone) return refusal(REFUSALS.loneSurrogate, '\\u' + lone[1]);
    }
    return null;
  }

  // `,"name":<json>`, or nothing when the value has no JSON form (undefined, a function).
  function field(name, value) {
    const json = stringify(value);
    return json === undefined ? '' : ',"' + name + '":' + json;
  }

  function invoke(cmd, args, options) {
    return new PromiseType(function (resolve, reject) {
      const id = nextCallId++;
      const head = ENVELOPE_HEAD + id;
      let pieces;
      let raw = '';
      try {
        if (args instanceof ArrayBuffer) args = new Uint8Array(args);
        pieces = [field('cmd', cmd)];
        if (options && options.headers) pieces.push(field('headers', options.headers));
        if (ArrayBuffer.isView(args)) {
          raw = ',"raw":"' + toBase64(new Uint8Array(args.buffer, args.byteOffset, args.byteLength)) + '"';
        } else {
          pieces.push(field('payload', args === undefined ? {} : args));
        }
      } catch (error) {
        reject(String(error));
        return;
      }
      const refused = unsendable(pieces, head.length + raw.length + 1);
      if (refused !== null) {
        reject(refused);
        return;
      }
      let text = head;
      for (let i = 0; i < pieces.length; i++) text += pieces[i];
      text += raw + '}';
      pending.set(id, { resolve: resolve, reject: reject });
      // The shell answers through the channel's reply (a JSON text).
      const replied = post(text);
      if (replied && typeof replied.then === 'function') {
        replied.then(function (answer) {
          if (typeof answer === 'string') receive(parse(answer));
        }, function () {});
      }
    });
  }

  function transformCallback(callback, once) {
    const id = nextCallbackId++;
    callbacks.set(id, once ? function (data) { callbacks.delete(id); callback(data); } : callback);
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  // Called by the shell with an answer or an event.
  function receive(message) {
    if (!message) return;
    if (message.kind === 'answer') {
      const call = pending.get(message.id);
      if (!call) return;
      pending.delete(message.id);
      if (message.ok) call.resolve(typeof message.raw === 'string' ? bytesOf(message.raw) : message.payload);
      else call.reject(message.payload);
    } else if (message.kind === 'event') {
      if (message.page !== PAGE_INSTANCE) return;  // meant for an earlier page of this window
      const callback = callbacks.get(message.handler);
      if (callback) callback(message.event);
    }
  }

  Object.defineProperty(window, '__VYR__', {
    value: Object.freeze({
      invoke: invoke,
      transformCallback: transformCallback,
      unregisterCallback: unregisterCallback,
      label: WINDOW_LABEL,
      __receive: receive,
    }),
    writable: false,
    configurable: false,
  });
})();
