// One program for a whole describe block: started before its first test, quit after its last.
import { after, before } from 'node:test';

import { launchApp } from './app.mjs';

/**
 * Registers the block's `before` and `after` and returns what stands for the program in its
 * tests: every property and method is the started App's. `closeGuide` also waits for the editor
 * page and closes the getting-started guide; the other options are launchApp's.
 */
export function launchAppForSuite({ closeGuide = false, ...options } = {}) {
  let app;
  before(async () => {
    app = await launchApp(options);
    if (closeGuide) await app.closeGuide();
  });
  after(async () => {
    await app?.quit();
  });
  const started = () => {
    if (!app) throw new Error('the program is used before its suite started it');
    return app;
  };
  return new Proxy(
    {},
    {
      get(_, name) {
        const value = Reflect.get(started(), name);
        return typeof value === 'function' ? value.bind(app) : value;
      },
      set(_, name, value) {
        return Reflect.set(started(), name, value);
      },
      has: (_, name) => name in started(),
    }
  );
}
