// Kills the real program (SIGKILL) at a random moment while its page saves a document with two
// names (so it is written in place) again and again, alternately 2 MB and 1 MB of text, and
// counts the runs after which the document holds neither a whole old nor a whole new text and
// no copy holds a whole one either. Not a test: a figure for a build.
// With "in-write", the kill comes at the first moment after the random delay at which one of the
// program's threads is inside write, pwrite, ftruncate or fsync (seen in /proc/<pid>/task/*/syscall):
// most of a save's time goes to carrying the text over the bridge, and these are the moments
// at which a file can be cut.
// With "sync-disk" (as root), the documents folder is a loop-mounted ext3 image mounted "sync", a
// slow disk on which each write reaches the device before it returns.
// With "in-document-write", only a call on the document itself counts (not on a copy of it).
// Run: xvfb-run -a node bench/src/save_kill.mjs <binary> [runs] [in-write|in-document-write] [sync-disk]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { launchApp, waitFor } from '../../e2e/lib/index.mjs';
import { SANDBOX_MARKER, sandboxProcesses } from '../../e2e/lib/sandbox_processes.mjs';

const binary = path.resolve(process.argv[2] ?? 'build/vyr-studio');
const runs = Number(process.argv[3] ?? 50);
const inWrite = process.argv.slice(4).includes('in-write');
const inDocumentWrite = process.argv.slice(4).includes('in-document-write');
const syncDisk = process.argv.slice(4).includes('sync-disk');
const writing = new Set([1, 18, 74, 75, 77]); // write, pwrite64, fsync, fdatasync, ftruncate (x86-64)

// Whether some thread of `pid` is inside one of the calls that change or flush a file (with
// `onlyName`: that file, by the end of the name its descriptor was opened under).
function inWritingCall(pid, onlyName) {
  let tasks = [];
  try {
    tasks = fs.readdirSync(`/proc/${pid}/task`);
  } catch {
    return false;
  }
  for (const task of tasks) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/task/${task}/syscall`, 'utf8').split(' ');
      if (!writing.has(Number(fields[0]))) continue;
      if (!onlyName) return true;
      if (fs.readlinkSync(`/proc/${pid}/fd/${Number.parseInt(fields[1], 16)}`).endsWith(onlyName)) return true;
    } catch {
      // gone meanwhile
    }
  }
  return false;
}
const lines = (word, bytes) => {
  let text = '';
  for (let line = 0; text.length < bytes; line += 1) text += `${word} line ${line}\n`;
  return text.slice(0, bytes);
};
const texts = [lines('old', 1.5e6), lines('long', 2e6), lines('short', 1e6)];

// The program's own process among the sandbox's (not its web or network process).
function programPid(root) {
  for (const pid of sandboxProcesses(root)) {
    try {
      if (fs.readlinkSync(`/proc/${pid}/exe`) === fs.realpathSync(binary)) return pid;
    } catch {
      // gone meanwhile
    }
  }
  return null;
}

// Every regular file below `folder`, with its text.
function filesBelow(folder) {
  const out = [];
  if (!fs.existsSync(folder)) return out;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true, recursive: true })) {
    const file = path.join(entry.parentPath ?? entry.path, entry.name);
    if (entry.isFile()) out.push([file, fs.readFileSync(file, 'utf8')]);
  }
  return out;
}

let neither = 0;
let done = 0;
const outcomes = {};
for (let run = 0; run < runs; run += 1) {
  const app = await launchApp({ binary });
  const root = app.sandbox.env[SANDBOX_MARKER];
  try {
    const file = app.homePath('Documents', 'plan.vyr');
    fs.mkdirSync(path.dirname(file), { recursive: true });
    if (syncDisk) {
      const image = path.join(app.dirs.root, 'disk.img');
      execFileSync('truncate', ['-s', '32M', image]);
      execFileSync('mkfs.ext3', ['-q', '-F', image]);
      execFileSync('mount', ['-o', 'loop,sync', image, path.dirname(file)]);
    }
    fs.writeFileSync(file, texts[0]);
    fs.linkSync(file, app.homePath('Documents', 'other.vyr'));
    const pid = await waitFor(() => programPid(root), { what: 'the program' });
    // Saves without end, as a page would on Ctrl+S, each once the last one answered.
    await app.driver.executeScript(
      function (file, long, short) {
        const encoder = new TextEncoder();
        const bodies = [encoder.encode(long), encoder.encode(short)];
        let turn = 0;
        const next = () =>
          window.__VYR__
            .invoke('plugin:fs|write_text_file', bodies[turn++ % 2], { headers: { path: encodeURIComponent(file) } })
            .then(next, next);
        next();
      },
      file,
      texts[1],
      texts[2]
    );
    await new Promise((resolve) => setTimeout(resolve, 200 + Math.random() * 1500));
    if (inWrite || inDocumentWrite) {
      const deadline = Date.now() + 5000;
      while (!inWritingCall(pid, inDocumentWrite ? '/plan.vyr' : null) && Date.now() < deadline);
    }
    process.kill(pid, 'SIGKILL');
    await waitFor(() => programPid(root) === null, { what: 'the program gone' });
    const text = fs.readFileSync(file, 'utf8');
    const index = texts.indexOf(text);
    const others = [
      ...filesBelow(path.dirname(file)).filter(([name]) => !/\/(plan|other)\.vyr$/.test(name)),
      ...filesBelow(app.dirs.state),
    ];
    const whole = others.filter(([, other]) => texts.includes(other));
    const outcome = index >= 0 ? ['old', 'new (2 MB)', 'new (1 MB)'][index] : whole.length > 0 ? 'copy' : 'neither';
    outcomes[outcome] = (outcomes[outcome] ?? 0) + 1;
    if (outcome === 'neither') neither += 1;
    done += 1;
    console.log(`run ${run + 1}: ${outcome}${others.length ? ` (${others.map(([name, t]) => `${path.basename(name)} ${t.length} B`).join(', ')})` : ''}`);
  } finally {
    if (syncDisk) {
      try {
        execFileSync('umount', ['-l', app.homePath('Documents')]);
      } catch {
        // not mounted
      }
    }
    await app.quit().catch(() => app.sandbox.remove());
  }
}
console.log(`${binary} (${process.argv.slice(4).join(', ') || 'random moments'}): ${neither} of ${done} runs left neither text; ${JSON.stringify(outcomes)}`);
