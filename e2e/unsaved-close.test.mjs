// Closing or quitting a window that holds unsaved work, in the real program as a user meets
// it: the window asks first, with our own box, and keeps the work unless told to discard it.
// No WebDriver here: under a WebDriver session WebKit lets every page go without asking.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { APP_BINARY, waitFor } from './lib/index.mjs';
import { makeSandbox } from './lib/sandbox.mjs';
import { findWindow, xdotool } from './lib/x_display.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const run = (program, args) =>
  new Promise((resolve, reject) =>
    execFile(program, args, (error, stdout) => (error ? reject(error) : resolve(stdout.trim())))
  );
// How bright the screen is at a point (0-255), read from the display.
const brightness = async (x, y) => {
  const text = await run('import', ['-window', 'root', '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-']);
  const [r, g, b] = (text.match(/\((\d+),(\d+),(\d+)/) ?? []).slice(1).map(Number);
  return (r + g + b) / 3;
};
// The question's title is the program's name alone; the editor window's title has the version.
const QUESTION = '^VYR Studio$';
const questionWindow = () => xdotool('search', '--onlyvisible', '--name', QUESTION).catch(() => '');

/** The program started as a user starts it (`args` may add --automation for scripted dialogs). */
async function startProgram(args = []) {
  const sandbox = makeSandbox();
  const child = spawn(APP_BINARY, args, { env: sandbox.env, stdio: 'ignore' });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  const window = await findWindow('VYR Studio 0', { pid: child.pid });
  const program = {
    sandbox,
    child,
    exited,
    window,
    // Geometry of the editor page: the window sits at the screen's corner (no window manager).
    async draw(x = 640) {
      await xdotool('windowfocus', '--sync', window);
      await xdotool('mousemove', '--sync', '24', '418'); // the tool strip's task button
      await xdotool('click', '1');
      await sleep(300);
      await xdotool('mousemove', '--sync', String(x), '300');
      await xdotool('click', '1');
      await sleep(300);
      await xdotool('mousemove', '--sync', '900', '600'); // ends the label edit
      await xdotool('click', '1');
      await sleep(300);
    },
    // Focuses `target` first, unless it is null (keys for an open menu).
    async press(keys, target = window) {
      if (target) await xdotool('windowfocus', '--sync', target);
      await xdotool('key', '--clearmodifiers', keys);
    },
    dialogLog() {
      if (!fs.existsSync(sandbox.dialogLog)) return [];
      return fs.readFileSync(sandbox.dialogLog, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
    },
    answer(...answers) {
      fs.appendFileSync(sandbox.dialogAnswers, answers.map((a) => JSON.stringify(a) + '\n').join(''));
    },
    alive: () => child.exitCode === null && child.signalCode === null,
    async end() {
      if (program.alive()) child.kill('SIGKILL');
      await exited;
      sandbox.remove();
    },
  };
  // The getting-started guide of a first start darkens the whole page once the canvas is
  // painted; Escape closes it.
  await waitFor(async () => (await brightness(200, 700)) < 60, { timeout: 30_000, what: 'the guide' });
  await program.press('Escape');
  await waitFor(async () => (await brightness(200, 700)) > 200, { what: 'the editor without the guide' });
  return program;
}

const exitWithin = (program, ms) => Promise.race([program.exited, sleep(ms).then(() => ({ timedOut: true }))]);

describe('a window with unsaved changes, closed or quit', () => {
  it('asks in our own box, where Enter and Escape keep the window and its work', async () => {
    const program = await startProgram();
    try {
      await program.draw();
      for (const key of ['Return', 'Escape']) {
        await program.press('ctrl+w');
        const box = await waitFor(questionWindow, { what: `the question (for ${key})` });
        await sleep(300);
        await program.press(key, box);
        await waitFor(async () => (await questionWindow()) === '', { what: `the question to go after ${key}` });
        await sleep(500);
        assert.ok(program.alive(), `${key} kept the program`);
        assert.ok(await xdotool('search', '--onlyvisible', '--name', 'VYR Studio 0'), `${key} kept the window`);
      }
      // Still dirty, so asked again; the other button discards the work and the window closes.
      await program.press('ctrl+w');
      const box = await waitFor(questionWindow, { what: 'the question, a third time' });
      await sleep(300);
      await program.press('Tab', box);
      await program.press('Return', box);
      assert.deepEqual(await exitWithin(program, 15_000), { code: 0, signal: null });
    } finally {
      await program.end();
    }
  });

  it('keeps the window and its work on "Keep Editing", also on Quit, and closes on "Discard Changes"', async () => {
    const program = await startProgram(['--automation']);
    const saved = path.join(program.sandbox.dirs.documents, 'kept.vyr');
    try {
      await program.draw();
      program.answer({ ask: false });
      await program.press('ctrl+w');
      await waitFor(() => program.dialogLog().length === 1, { what: 'the question' });
      const [question] = program.dialogLog();
      assert.deepEqual(question, {
        dialog: 'ask',
        window: 'main',
        request: {
          title: 'VYR Studio',
          message: 'This window has unsaved changes.\n\nIf you leave it now, the unsaved changes will be lost.',
          kind: 'warning',
          yesButtonLabel: 'Discard Changes',
          noButtonLabel: 'Keep Editing',
          defaultAnswer: 'no',
        },
        answer: false,
      });
      await sleep(500);
      assert.ok(program.alive());

      // The work is still there: Save (as, for an untitled document) writes the drawn task.
      program.answer({ save: saved });
      await program.press('ctrl+s');
      const text = await waitFor(() => fs.existsSync(saved) && fs.readFileSync(saved, 'utf8'), { what: 'the saved file' });
      assert.match(text, /<bpmn:task id="Activity_\w+"/);

      // Quit asks each window the same question (F10 opens the application menu, Up finds Quit).
      await program.draw(400);
      program.answer({ ask: false });
      await program.press('F10');
      await sleep(300);
      await program.press('Up', null);
      await program.press('Return', null);
      await waitFor(() => program.dialogLog().length === 3, { what: 'the question on Quit' });
      assert.equal(program.dialogLog()[2].request.defaultAnswer, 'no');
      await sleep(500);
      assert.ok(program.alive(), 'Keep Editing on Quit keeps the program');

      program.answer({ ask: true });
      await program.press('ctrl+w');
      assert.deepEqual(await exitWithin(program, 15_000), { code: 0, signal: null });
      assert.equal(program.dialogLog().length, 4);
    } finally {
      await program.end();
    }
  });
});
