// The shell's page script: the bridge between this page and native code. Injected at document
// start into the top frame only. The invoke key lives in this closure and nowhere else: a
// message without it is dropped by the shell unanswered.
(function () {
  'use strict';
  if (window.top !== window || window.__VYR__) return;

  const INVOKE_KEY = "__VYR_INVOKE_KEY__";
  const WINDOW_LABEL = "__VYR_WINDOW_LABEL__";
  const channel = window.webkit.messageHandlers.vyr;
  const post = channel.postMessage.bind(channel);
  const stringify = JSON.stringify;

  const pending = new Map();
  const callbacks = new Map();
  let nextCallId = 1;
  let nextCallbackId = 1;

  function toBase64(bytes) {
    let binary = '';
    const chunk = 0x8000;
    for (let i = 0; i < bytes.length; i += chunk) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk));
    }
    return btoa(binary);
  }

  function invoke(cmd, args, options) {
    return new Promise(function (resolve, reject) {
      const id = nextCallId++;
      const message = { key: INVOKE_KEY, id: id, cmd: cmd };
      if (options && options.headers) message.headers = options.headers;
      if (args instanceof ArrayBuffer) args = new Uint8Array(args);
      if (ArrayBuffer.isView(args)) {
        message.raw = toBase64(new Uint8Array(args.buffer, args.byteOffset, args.byteLength));
      } else {
        message.payload = args === undefined ? {} : args;
      }
      let text;
      try {
        text = stringify(message);
      } catch (error) {
        reject(String(error));
        return;
      }
      pending.set(id, { resolve: resolve, reject: reject });
      // The shell answers through the channel's reply (a JSON text); a call it drops gets an
      // empty reply and stays pending.
      const replied = post(text);
      if (replied && typeof replied.then === 'function') {
        replied.then(function (answer) {
          if (typeof answer === 'string') receive(JSON.parse(answer));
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
      if (message.ok) call.resolve(message.payload);
      else call.reject(message.payload);
    } else if (message.kind === 'event') {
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
