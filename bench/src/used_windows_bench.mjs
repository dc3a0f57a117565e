// Main-process memory per window that was opened, used and closed, in the real program driven
// through WebDriver as a user would: each window opens a 1 or 2 MB document, gets two tasks
// dragged from the AI bar, a name typed into the properties form, is saved and closed.
// The figure is the growth of the main process's anonymous resident memory (RssAnon) from
// after a warm-up to the end, per window, also after malloc_trim: what a trim gives back was
// only kept by the allocator.
// Run under Xvfb: node bench/src/used_windows_bench.mjs <build-dir>
//   VYR_BENCH_USED_WINDOWS (measured windows, default 40), VYR_BENCH_WARMUP (default 5),
//   VYR_BENCH_DOC_MIB (the documents' sizes, default "1,2"), VYR_BENCH_HOLD=1 keeps the program open after the last window (for heaptrack -p).
import fs from 'node:fs';
import path from 'node:path';

import { By, Key, launchApp, waitFor } from '../../e2e/lib/index.mjs';
import { sandboxProcesses } from '../../e2e/lib/sandbox_processes.mjs';
import { workflowDocument } from '../web/generateDiagram.mjs';

const build = path.resolve(process.argv[2] ?? 'build');
// VYR_BENCH_BINARY: a wrapper of the same name (e.g. one that starts it under heaptrack).
const binary = process.env.VYR_BENCH_BINARY ?? path.join(build, 'vyr-bench-app');
const measured = Number(process.env.VYR_BENCH_USED_WINDOWS ?? 40);
const warmup = Number(process.env.VYR_BENCH_WARMUP ?? 5);
const sizes = (process.env.VYR_BENCH_DOC_MIB ?? '1,2').split(',').map(Number);

/** A workflow of a few tasks whose notes make it about `mib` MiB. */
function largeDocument(mib) {
  const tasks = 20;
  const notes = 'Notes of a long step. '.repeat(Math.ceil((mib * 1024 * 1024) / tasks / 22));
  const process = [];
  const shapes = [];
  for (let i = 0; i < tasks; i += 1) {
    process.push(`<bpmn:task id="Task_${i}" name="Task ${i}" vyr:stepType="tool" vyr:notes="${notes}" />`);
    shapes.push(
      `<bpmndi:BPMNShape id="Task_${i}_di" bpmnElement="Task_${i}"><dc:Bounds x="${100 + (i % 5) * 160}" y="${100 + Math.floor(i / 5) * 140}" width="100" height="80" /></bpmndi:BPMNShape>`
    );
  }
  return workflowDocument({ flow: process, diagram: shapes });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const css = (app, selector) => app.driver.findElements(By.css(selector));
const labelOf = (i) => `window-w${i.toString(16).padStart(16, '0')}`;
const rssAnonKib = (pid) => Number(/^RssAnon:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);

const NEW_TASK = "[...document.querySelectorAll('.djs-shape[data-element-id^=\"Activity_\"]')].pop()";
const nameField = (app) => app.driver.executeScript("const f = document.getElementById('Name'); return f ? f.placeholder : null;");

async function useOneWindow(app, i, documents) {
  const label = labelOf(i);
  await app.switchTo('main');
  await app.call('open_new_window', { x: 40, y: 40 });
  await app.switchTo(label);
  await waitFor(async () => (await css(app, '.ai-types-bar')).length === 1, { what: `the editor of ${label}` });

  const file = documents[i % documents.length];
  app.queueDialogAnswers({ open: file });
  await app.pressChord(Key.CONTROL, 'o');
  await waitFor(async () => (await app.textOf('.status-path')) === file, { timeout: 30_000, what: `${file} in ${label}` });

  await app.dragFromBar('Rule', -200, { duration: 100 });
  await app.dragFromBar('Tool', 200, { duration: 100 });
  await waitFor(async () => (await css(app, '.djs-shape[data-element-id^="Activity_"]')).length === 2, { what: 'two new tasks' });
  if ((await css(app, '.properties-panel')).length === 0) {
    await app.driver.findElement(By.css('.activity-btn[title^="Properties"]')).click();
  }
  // A click that follows a drop too closely is swallowed: click until the task is selected.
  await waitFor(
    async () => {
      await app.clickPagePoint(await app.middleOf(NEW_TASK));
      return (await nameField(app)) !== null;
    },
    { what: "the task's form" }
  );
  await app.driver.findElement(By.id('Name')).sendKeys(`Typed in window ${i}`);
  await sleep(400); // the form's write delay

  await app.pressChord(Key.CONTROL, 's');
  await waitFor(async () => (await app.textOf('.status-indicator')) === 'Saved', { timeout: 30_000, what: `the save of ${label}` });

  const saved = app.readFile(file);
  if (!saved.includes(`Typed in window ${i}`) || saved.length < sizes[i % sizes.length] * 1024 * 1024) throw new Error(`${file} was not saved with the typing`);

  await app.pressKeys('ctrl+w'); // "Close Window", as the user presses it
  await waitFor(async () => (await app.handles()).length === 1, { timeout: 30_000, what: `${label} closed` });
  await app.switchTo('main');
}

const app = await launchApp({ binary, env: { VYR_BENCH_PAGE_SCRIPT: ';' } });
try {
  const documents = sizes.map((mib) => {
    const file = app.homePath('Documents', `used-${mib}mib.vyr`);
    app.writeFile(file, largeDocument(mib));
    return file;
  });
  await app.driver.executeScript("localStorage.setItem('vyr-guide-seen', '1');");
  await app.closeGuide();
  const [pid] = sandboxProcesses(app.sandbox.dirs.root).filter((p) => path.basename(fs.readlinkSync(`/proc/${p}/exe`)) === 'vyr-bench-app');

  for (let i = 0; i < warmup; i += 1) await useOneWindow(app, i, documents);
  await sleep(2000);
  const start = rssAnonKib(pid);
  const startTrim = await app.call('bench_trim');
  const started = Date.now();
  for (let i = warmup; i < warmup + measured; i += 1) await useOneWindow(app, i, documents);
  await sleep(2000);
  const end = rssAnonKib(pid);
  const endTrim = await app.call('bench_trim');
  const kib = (v) => `${Math.round(v)} KiB`;
  console.log(`main process over ${measured} windows opened, used (${sizes.join(' or ')} MiB document, two tasks, typing, save) and closed`);
  console.log(`  RssAnon per window: ${kib((end - start) / measured)} (${kib(start)} -> ${kib(end)} after ${warmup} warm-up windows)`);
  console.log(
    `  RssAnon per window after malloc_trim: ${kib((endTrim.after_kib - startTrim.after_kib) / measured)} (${kib(startTrim.after_kib)} -> ${kib(endTrim.after_kib)})`
  );
  const perWindowMs = (Date.now() - started) / measured;
  // WebKit reads what pages post to us, and makes the values of our answers, in one JavaScript
  // context of this process, which it lets go once no message came for a while: what the
  // windows left there goes with it.
  await sleep(Number(process.env.VYR_BENCH_IDLE_MS ?? 15_000));
  const idle = await app.call('bench_trim');
  console.log(
    `  RssAnon per window after ${Number(process.env.VYR_BENCH_IDLE_MS ?? 15_000) / 1000} s without messages and malloc_trim: ${kib((idle.after_kib - startTrim.after_kib) / measured)} (${kib(idle.after_kib)})`
  );
  console.log(`  ${(perWindowMs / 1000).toFixed(1)} s per window`);
  if (process.env.VYR_BENCH_HOLD) {
    console.log(`  holding the program (pid ${pid}); end this script to close it`);
    await new Promise(() => {});
  }
} finally {
  await app.quit();
}
