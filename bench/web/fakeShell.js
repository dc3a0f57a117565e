// Stands in for the shell's page script when the built editor page runs in a bare browser: the
// benchmark hands a document in as a "file:open" event and learns from `set_window_file` that
// the page has adopted it (the import and fit have ended).
(() => {
  localStorage.setItem('vyr-guide-seen', '1');
  const files = new Map();
  const callbacks = new Map();
  const listeners = [];
  let nextId = 1;
  let adopted = () => {};
  const answers = { 'plugin:app|version': '0.3.2', 'plugin:window|outer_position': { x: 0, y: 0 } };

  function invoke(cmd, args) {
    switch (cmd) {
      case 'plugin:event|listen':
        listeners.push({ event: args.event, handler: args.handler });
        return Promise.resolve(nextId++);
      case 'plugin:fs|read_text_file':
        return files.has(args.path) ? Promise.resolve(files.get(args.path)) : Promise.reject('no such file');
      case 'set_window_file':
        adopted(args.path);
        return Promise.resolve(null);
      default:
        return Promise.resolve(answers[cmd] ?? null);
    }
  }

  window.__VYR__ = {
    label: 'main',
    invoke,
    transformCallback(callback) {
      const id = nextId++;
      callbacks.set(id, callback);
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    }
  };

  window.__bench = {
    started: () => listeners.some((l) => l.event === 'file:open'),
    putFile: (path, bytes) => files.set(path, bytes),
    /** Sends "file:open" and resolves with the time it was sent, once the page adopted it. */
    open(path) {
      const adoptedPath = new Promise((done) => (adopted = done));
      const start = performance.now();
      for (const l of listeners) if (l.event === 'file:open') callbacks.get(l.handler)?.({ event: 'file:open', id: 0, payload: path });
      return adoptedPath.then(() => start);
    }
  };
})();
