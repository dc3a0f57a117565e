// The system's handler that a link of the page opens (the diagram toolkit's notice behind its
// watermark, links with target "_blank") is started by the real program with only standard input, output and error open and
// without the desktop's start-up token, which was the program's own first window's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { By, launchApp, waitFor } from './lib/index.mjs';

// The browser stand-in: records its arguments, its open descriptors (the listing's own is gone
// by the time each is read) and its environment.
const PROBE = `#!/usr/bin/python3
import json, os, sys
fds = {}
for name in os.listdir('/proc/self/fd'):
    try:
        fds[name] = os.readlink('/proc/self/fd/' + name)
    except OSError:
        pass
record = sys.argv[1]
with open(record + '.part', 'w') as out:
    json.dump({'args': sys.argv[2:], 'fds': fds, 'env': dict(os.environ)}, out)
os.rename(record + '.part', record)
`;

describe("the opener's handler in the real program", () => {
  let app;
  let record;
  before(async () => {
    app = await launchApp({
      env: { DESKTOP_STARTUP_ID: 'vyr-e2e-startup-token', VYR_OPENER_LAUNCH: 'system' },
      prepare: (sandbox) => {
        record = path.join(sandbox.dirs.root, 'browser.json');
        const probe = path.join(sandbox.dirs.root, 'browser-probe');
        fs.writeFileSync(probe, PROBE, { mode: 0o755 });
        const applications = path.join(sandbox.dirs.data, 'applications');
        fs.mkdirSync(applications, { recursive: true });
        fs.writeFileSync(
          path.join(applications, 'vyr-browser-probe.desktop'),
          `[Desktop Entry]\nType=Application\nName=Browser probe\nNoDisplay=true\nExec=${probe} ${record} %u\n` +
            'MimeType=x-scheme-handler/https;x-scheme-handler/http;\n',
        );
        fs.writeFileSync(
          path.join(sandbox.dirs.config, 'mimeapps.list'),
          '[Default Applications]\nx-scheme-handler/https=vyr-browser-probe.desktop\n' +
            'x-scheme-handler/http=vyr-browser-probe.desktop\n',
        );
      },
    });
    await app.closeGuide();
  });
  after(async () => {
    await app?.quit();
  });

  it('starts the handler with the standard streams only and no start-up token', async () => {
    // The watermark opens the toolkit's notice, whose links leave the program.
    await app.driver.findElement(By.css('a.bjs-powered-by')).click();
    const link = await waitFor(async () => (await app.driver.findElements(By.css('.bjs-powered-by-lightbox a.link')))[0], {
      what: "the toolkit's notice",
    });
    const address = await link.getAttribute('href');
    await link.click();
    const given = await waitFor(() => (fs.existsSync(record) ? JSON.parse(fs.readFileSync(record, 'utf8')) : null), {
      what: "the handler's record",
    });
    assert.deepEqual(given.args, [address]);
    assert.deepEqual(Object.keys(given.fds).filter((fd) => Number(fd) > 2), [], JSON.stringify(given.fds));
    assert.equal(given.env.DESKTOP_STARTUP_ID, undefined);
    // The editor stays: the click opened nothing in the window.
    assert.equal(await app.driver.getCurrentUrl(), 'vyr://localhost/index.html');
    assert.equal((await app.driver.findElements(By.css('.ai-types-bar'))).length, 1);
  });
});
