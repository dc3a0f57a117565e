// Links the page would open in a new window (target "_blank", or a click with Ctrl or Shift)
// go to the system's default handler instead of the web view, for http, https, mailto and tel.
(function () {
  'use strict';
  if (window.top !== window) return;
  const OPENABLE = ['http:', 'https:', 'mailto:', 'tel:'];

  function linkOnPath(event) {
    const path = event.composedPath ? event.composedPath() : [];
    for (const node of path) {
      if (node && node.nodeType === 1 && String(node.nodeName).toLowerCase() === 'a') return node;
    }
    return null;
  }

  function hrefOf(link) {
    const href = link.href;
    if (typeof href === 'string') return href;
    return href && typeof href.baseVal === 'string' ? href.baseVal : '';
  }

  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = linkOnPath(event);
    if (!link) return;
    const href = hrefOf(link);
    if (!href) return;
    const target = link.target && typeof link.target === 'object' ? link.target.baseVal : link.target;
    if (!(target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(href, window.location.href);
    } catch (error) {
      return;
    }
    if (!OPENABLE.includes(url.protocol)) return;
    event.preventDefault();
    window.__VYR__.invoke('plugin:opener|open_url', { url: url.href }).catch(function () {});
  });
})();
