// The scripts that the peer comparison (compare.mjs) puts in front of the page.

// Once the canvas holds the imported default diagram (its root layer carries the process),
// waits for the next frame to be painted and reports the wall-clock time (ms since the epoch)
// to `reportUrl` as ?t=.
export function paintProbe(reportUrl) {
  return `(function () {
  var done = false;
  function report() {
    var t = performance.timeOrigin + performance.now();
    fetch(${JSON.stringify(reportUrl)} + '?t=' + t, { method: 'POST', mode: 'no-cors', keepalive: true });
  }
  function check() {
    if (done) return;
    if (document.querySelector('.djs-container [class^="layer-root"][data-element-id]')) {
      done = true;
      requestAnimationFrame(function () { requestAnimationFrame(report); });
      return;
    }
    requestAnimationFrame(check);
  }
  requestAnimationFrame(check);
})();`;
}

// In the peers the page has no shell: this stands in for the shell's page script and answers
// what the page asks at start-up as the program would for a fresh window.
export const peerPageScript = `(function () {
  var next = 1;
  var answers = { 'plugin:app|version': '0.3.2', 'plugin:window|outer_position': { x: 0, y: 0 } };
  window.__VYR__ = {
    label: 'main',
    transformCallback: function () { return next++; },
    unregisterCallback: function () {},
    invoke: function (cmd) {
      if (cmd === 'plugin:event|listen') return Promise.resolve(next++);
      return Promise.resolve(cmd in answers ? answers[cmd] : null);
    }
  };
})()`;
