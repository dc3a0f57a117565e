// Automation only: hands the page's uncaught errors, unhandled promise rejections and
// console.error calls to the shell, which logs them for the end-to-end tests. Runs before
// every other script of the page, so nothing the page does at start-up goes unseen.
(function () {
  'use strict';
  if (window.top !== window) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.vyrPageErrors;
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const stringify = JSON.stringify;
  const toText = String;
  const originalError = console.error;

  function describe(value) {
    if (typeof value === 'string') return value;
    if (value instanceof Error) return toText(value);
    try {
      const json = stringify(value);
      return json === undefined ? toText(value) : json;
    } catch {
      return toText(value);
    }
  }

  function report(kind, text) {
    try {
      post(stringify({ kind: kind, text: text }));
    } catch {
      // the window is closing
    }
  }

  window.addEventListener(
    'error',
    function (event) {
      // Only uncaught exceptions: a resource that fails to load fires a plain Event.
      if (!(event instanceof ErrorEvent)) return;
      report('error', event.error != null ? describe(event.error) : toText(event.message));
    },
    true
  );
  window.addEventListener('unhandledrejection', function (event) {
    report('unhandledrejection', describe(event.reason));
  });
  console.error = function () {
    report('console.error', Array.prototype.map.call(arguments, describe).join(' '));
    return originalError.apply(this, arguments);
  };
})();
