// The real program under WebDriver: launch, windows by label, the page's bridge, events, the
// scripted dialog answers and the files the program writes.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { makeSandbox } from './sandbox.mjs';
import { startSession } from './webdriver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { By, Key } = createRequire(path.join(here, '../../web/package.json'))('selenium-webdriver');

/** The program under test: $VYR_BINARY, set by e2e/run.sh. */
export const APP_BINARY = process.env.VYR_BINARY ?? path.join(here, '../../build/vyr-studio');
/** The application identifier: names the config folder that holds the window-state file. */
export const APP_IDENTIFIER = process.env.VYR_IDENTIFIER ?? '';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Polls `probe` until it returns a value other than undefined/false/null. */
export async function waitFor(probe, { timeout = 10_000, interval = 50, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await probe();
    if (last !== undefined && last !== false && last !== null) return last;
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}

/** The programs started and not yet quit: the check after each test looks at every one. */
export const runningApps = new Set();

const matches = (pattern, text) => (pattern instanceof RegExp ? pattern.test(text) : text.includes(pattern));

export class App {
  constructor({ driver, stop, sandbox }) {
    this.driver = driver;
    this.sandbox = sandbox;
    this.dirs = sandbox.dirs;
    this._stop = stop;
    this._pageErrorsChecked = 0;
    this._expectedPageErrors = [];
    runningApps.add(this);
  }

  /**
   * Ends the session (the driver closes the program), waits until every process of the
   * sandbox has ended and removes the sandbox. Throws, once all that is done, for page errors
   * reported since the last check that the test did not declare.
   */
  async quit({ keepFiles = false } = {}) {
    runningApps.delete(this);
    let unexpected = null;
    try {
      await this._stop();
    } finally {
      // Read before the sandbox goes: what the pages reported while closing counts too.
      try {
        this._takeUnexpectedPageErrors();
      } catch (error) {
        unexpected = error;
      }
      if (keepFiles) this.sandbox.endProcesses();
      else this.sandbox.remove();
    }
    if (unexpected) throw unexpected;
  }

  // ---- page errors --------------------------------------------------------------------------

  /**
   * Every uncaught error, unhandled rejection and console.error call that any window's page has
   * reported so far, in order: { window, kind, text }. The shell's recorder runs before any
   * other script of a page, so a page's start-up is covered as well.
   */
  pageErrors() {
    const file = this.sandbox.pageErrorLog;
    if (!fs.existsSync(file)) return [];
    return fs
      .readFileSync(file, 'utf8')
      .split('\n')
      .filter(Boolean)
      .map((line) => JSON.parse(line));
  }

  /**
   * Declares page errors the current test provokes on purpose: each pattern, a text the error
   * contains or a RegExp, lets any number of matching errors pass until the end of the test.
   */
  expectPageErrors(...patterns) {
    this._expectedPageErrors.push(...patterns);
  }

  /**
   * Fails with the list of page errors reported since the last check that no declaration
   * covers; the declarations end here. Runs after each test and at quit.
   */
  async checkPageErrors() {
    // A round trip to the page: what it posted before has reached the log by the answer.
    await this.driver.executeScript('return 0;').catch(() => {});
    this._takeUnexpectedPageErrors();
  }

  _takeUnexpectedPageErrors() {
    const reported = this.pageErrors();
    const fresh = reported.slice(this._pageErrorsChecked);
    this._pageErrorsChecked = reported.length;
    const expected = this._expectedPageErrors;
    this._expectedPageErrors = [];
    const unexpected = fresh.filter((entry) => !expected.some((pattern) => matches(pattern, entry.text)));
    if (unexpected.length === 0) return;
    const lines = unexpected.map((entry) => `  window ${entry.window}, ${entry.kind}: ${entry.text}`);
    throw new Error(`unexpected page errors (${unexpected.length}):\n${lines.join('\n')}`);
  }

  // ---- windows ------------------------------------------------------------------------------

  /** The label the shell gave the current window's page. */
  async label() {
    return this.driver.executeScript('return window.__VYR__ ? window.__VYR__.label : null;');
  }

  /** Waits until the current page has the shell's page script and has finished loading. */
  async waitForBridge(timeout = 15_000) {
    await waitFor(
      () =>
        this.driver.executeScript(
          "return !!(window.__VYR__ && typeof window.__VYR__.invoke === 'function') && document.readyState === 'complete';"
        ),
      { timeout, what: 'the page script' }
    );
  }

  async handles() {
    return this.driver.getAllWindowHandles();
  }

  /** Map label -> handle of every open window; leaves the current window selected. */
  async windowsByLabel() {
    const current = await this.driver.getWindowHandle().catch(() => null);
    const labels = {};
    for (const handle of await this.handles()) {
      await this.driver.switchTo().window(handle);
      const label = await this.label().catch(() => null);
      if (label) labels[label] = handle;
    }
    if (current) await this.driver.switchTo().window(current).catch(() => {});
    return labels;
  }

  /** Switches WebDriver to the window with `label`, waiting for it to appear. */
  async switchTo(label, timeout = 15_000) {
    const handle = await waitFor(async () => (await this.windowsByLabel())[label], {
      timeout,
      what: `window ${label}`,
    });
    await this.driver.switchTo().window(handle);
    await this.waitForBridge();
    return handle;
  }

  /** The window's outer geometry as WebDriver reports it. */
  async rect() {
    return this.driver.manage().window().getRect();
  }

  /**
   * Waits for the editor page and closes the getting-started guide, which a first start shows
   * once the canvas has been painted; it stays seen for later pages.
   */
  async closeGuide() {
    const count = (selector) => this.driver.findElements(By.css(selector)).then((found) => found.length);
    await waitFor(async () => (await count('.ai-types-bar')) === 1, { what: 'the editor page' });
    await this.driver.executeScript("localStorage.setItem('vyr-guide-seen', '1');");
    await waitFor(async () => (await count('.overlay')) === 1, { what: 'the guide' });
    await this.pressChord(Key.ESCAPE);
    await waitFor(async () => (await count('.overlay')) === 0, { what: 'no guide' });
  }

  // ---- bridge -------------------------------------------------------------------------------

  /**
   * Calls the bridge from the current page: { ok: true, value } or { ok: false, error }.
   * `args` may be an object, or { bytes: [..] } to send raw bytes.
   */
  async invoke(cmd, args = {}, options = undefined) {
    return this.driver.executeAsyncScript(
      function (cmd, args, options, done) {
        const body = args && Array.isArray(args.bytes) ? new Uint8Array(args.bytes) : args;
        window.__VYR__.invoke(cmd, body, options).then(
          (value) => done({ ok: true, value: value === undefined ? null : value }),
          (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error && error.message || error) })
        );
      },
      cmd,
      args,
      options
    );
  }

  /** Calls the bridge and returns its value; throws with the rejection text. */
  async call(cmd, args = {}, options = undefined) {
    const answer = await this.invoke(cmd, args, options);
    if (!answer.ok) throw new Error(`${cmd} rejected: ${answer.error}`);
    return answer.value;
  }

  /**
   * Listens in the current page for `event`, addressed to this window only (`own`) or from any
   * sender (`any`); what arrives is kept in the page and read back with `events`.
   */
  async listen(event, scope = 'own') {
    const answer = await this.driver.executeAsyncScript(
      function (event, scope, done) {
        const vyr = window.__VYR__;
        const seen = (window.__e2eEvents = window.__e2eEvents || []);
        const handler = vyr.transformCallback((data) => seen.push(data));
        const target = scope === 'any' ? { kind: 'Any' } : { kind: 'WebviewWindow', label: vyr.label };
        vyr.invoke('plugin:event|listen', { event, target, handler }).then(
          (id) => done({ ok: true, id }),
          (error) => done({ ok: false, error: String(error) })
        );
      },
      event,
      scope
    );
    if (!answer.ok) throw new Error(`listen ${event}: ${answer.error}`);
    return answer.id;
  }

  /** Events the current page has received through `listen`, optionally only those named. */
  async events(name = undefined) {
    const all = await this.driver.executeScript('return window.__e2eEvents || [];');
    return name ? all.filter((e) => e.event === name) : all;
  }

  async clearEvents() {
    await this.driver.executeScript('window.__e2eEvents = [];');
  }

  async waitForEvent(name, timeout = 5_000) {
    return waitFor(async () => (await this.events(name))[0], { timeout, what: `event ${name}` });
  }

  // ---- keyboard -----------------------------------------------------------------------------

  /**
   * Presses keys on the X display as a user does (xdotool, XTEST), so they pass through the
   * toolkit's accelerators; WebDriver's own key actions go straight to the web view and never
   * reach the menu. Goes to the window that has the focus: switchTo() gives it.
   */
  async pressKeys(...chords) {
    await new Promise((resolve, reject) => {
      execFile('xdotool', ['key', '--clearmodifiers', '--delay', '30', ...chords], (error) =>
        error ? reject(error) : resolve()
      );
    });
  }

  /** Clicks with the primary button at a point of the X display (xdotool), as a user does. */
  async clickAt(x, y) {
    await new Promise((resolve, reject) => {
      execFile('xdotool', ['mousemove', '--sync', String(x), String(y), 'click', '1'], (error) =>
        error ? reject(error) : resolve()
      );
    });
  }

  /**
   * Types a chord into the current page through WebDriver, e.g. pressChord(Key.CONTROL, 'z'):
   * the page sees it, the native menu does not.
   */
  async pressChord(...keys) {
    const actions = this.driver.actions({ async: true });
    for (const key of keys) actions.keyDown(key);
    for (const key of [...keys].reverse()) actions.keyUp(key);
    await actions.perform();
  }

  // ---- page ---------------------------------------------------------------------------------

  /** The trimmed text of the first element matching `selector` in the current page, or null. */
  async textOf(selector) {
    return this.driver.executeScript(
      'const e = document.querySelector(arguments[0]); return e ? e.textContent.trim() : null;',
      selector
    );
  }

  // ---- pointer ------------------------------------------------------------------------------

  /**
   * Drags the element bar's button titled `title` onto the canvas and drops it `x` pixels right
   * of the canvas centre, in two moves of `duration` ms each so the canvas sees a drag.
   */
  async dragFromBar(title, x = 0, { duration = 200 } = {}) {
    const button = await this.driver.findElement({ css: `.ai-btn[title="${title}"]` });
    const canvas = await this.driver.findElement({ css: '.editor-container svg' });
    await this.driver
      .actions({ async: true })
      .move({ origin: button })
      .press()
      .move({ origin: canvas, x: x - 40, y: 0, duration })
      .move({ origin: canvas, x, y: 0, duration })
      .release()
      .perform();
  }

  /** The page point in the middle of the element that the expression `element` evaluates to. */
  async middleOf(element) {
    return this.driver.executeScript(
      `const r = (${element}).getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`
    );
  }

  /** Clicks a page point through WebDriver (which refuses clicks on SVG groups). */
  async clickPagePoint({ x, y }) {
    await this.driver.actions({ async: true }).move({ origin: 'viewport', x, y }).click().perform();
  }

  // ---- dialogs and files --------------------------------------------------------------------

  /** Queues answers for the scripted dialogs, e.g. { save: '/path' }, { open: null }, { ask: true }. */
  queueDialogAnswers(...answers) {
    fs.appendFileSync(this.sandbox.dialogAnswers, answers.map((a) => JSON.stringify(a) + '\n').join(''));
  }

  /** What the scripted dialogs were asked and answered, one entry per dialog. */
  dialogLog() {
    if (!fs.existsSync(this.sandbox.dialogLog)) return [];
    return fs
      .readFileSync(this.sandbox.dialogLog, 'utf8')
      .split('\n')
      .filter(Boolean)
      .map((line) => JSON.parse(line));
  }

  /** A path inside the sandbox's home folder (in the file-system scope). */
  homePath(...parts) {
    return path.join(this.dirs.home, ...parts);
  }

  writeFile(file, text) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, text);
  }

  readFile(file) {
    return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
  }

  /** The window-state file in the application's config folder, or null while there is none. */
  windowStateFile() {
    const folders = fs.existsSync(this.dirs.config) ? fs.readdirSync(this.dirs.config) : [];
    const preferred = [APP_IDENTIFIER, ...folders.filter((f) => f !== APP_IDENTIFIER)];
    for (const folder of preferred) {
      const file = path.join(this.dirs.config, folder, '.window-state.json');
      if (fs.existsSync(file)) return file;
    }
    return null;
  }
}

/**
 * Starts the program under WebDriver in a fresh sandbox and waits for the window `main`'s
 * page script. Options: extra `args` after "--automation", extra `env`, `prepare(sandbox)` to
 * put files in place before the program starts, and another `binary` (the benchmarks' build).
 */
export async function launchApp({ args = [], env = {}, prepare, binary = APP_BINARY } = {}) {
  const sandbox = makeSandbox();
  if (prepare) await prepare(sandbox);
  const { driver, stop } = await startSession({
    binary,
    args: ['--automation', ...args],
    env: { ...sandbox.env, ...env },
  });
  const app = new App({ driver, stop, sandbox });
  try {
    await app.waitForBridge();
  } catch (error) {
    // The page errors, if any, tell why the page script never came.
    const pageErrors = await app.quit({ keepFiles: true }).then(() => '', (quitError) => `\n${quitError.message}`);
    error.message += pageErrors;
    throw error;
  }
  return app;
}
