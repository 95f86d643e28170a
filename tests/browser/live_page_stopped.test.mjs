// A live test stopped half-way leaves nothing behind: it starts two servers
// and Chromium on the page as the suite's tests do (stopped_live_test.mjs),
// is stopped as a run is stopped, and afterwards no process it started is
// left, nor any folder it or its servers made.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const FIXTURE = path.join(path.dirname(fileURLToPath(import.meta.url)), 'stopped_live_test.mjs');
const READY_TIMEOUT_MS = 30000;
const GONE_TIMEOUT_MS = 15000;
const POLL_MS = 50;

// Every process below `root`, from /proc.
function descendants(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // ended meanwhile
    }
  }
  const found = [];
  for (let frontier = [root]; frontier.length;) {
    frontier = frontier.flatMap((pid) => children.get(pid) ?? []);
    found.push(...frontier);
  }
  return found;
}

// Running: not ended, nor ended and waiting to be reaped (a zombie).
function running(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat[stat.lastIndexOf(')') + 2] !== 'Z';
  } catch {
    return false;
  }
}

async function waitUntil(holds, timeout) {
  for (const deadline = Date.now() + timeout; Date.now() < deadline; await new Promise((r) => setTimeout(r, POLL_MS)))
    if (holds()) return true;
  return holds();
}

// Starts the live test in a process group of its own, as a run's step is,
// to be sent SIGTERM should this test end before it (setpriv --pdeathsig);
// resolves with the process and what it says it started and made.
function startLiveTest() {
  const child = spawn('setpriv', ['--pdeathsig', 'TERM', '--', process.execPath, FIXTURE],
    { detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the live test never got ready: ${output}`)), READY_TIMEOUT_MS);
    child.stderr.on('data', (data) => { output += data; });
    child.stdout.on('data', (data) => {
      output += data;
      const line = output.split('\n').find((text) => text.startsWith('{'));
      if (!line) return;
      clearTimeout(timer);
      resolve({ child, started: JSON.parse(line), output: () => output });
    });
    child.on('exit', (code, signal) => reject(new Error(`the live test ended (${code ?? signal}): ${output}`)));
  });
}

const CASES = [
  { name: 'SIGTERM to its process group, as scripts/test stops its steps', signal: 'SIGTERM', group: true },
  { name: 'SIGINT to its process group, as Ctrl-C in a terminal', signal: 'SIGINT', group: true },
  { name: 'SIGTERM to it alone', signal: 'SIGTERM', group: false },
  // Killed, it removes nothing: its servers, sent SIGTERM as it ends, remove
  // their own temporary profile; the test's folders go with the run's
  // temporary folder (scripts/test), and here with this test.
  { name: 'SIGKILL to it alone, as at its time limit', signal: 'SIGKILL', group: false, keepsTestFolders: true },
];

for (const c of CASES) {
  test(`a live test stopped by ${c.name} leaves nothing behind`, { timeout: 60000 }, async () => {
    const { child, started, output } = await startLiveTest();
    const processes = descendants(child.pid);
    for (const pid of started.servers) assert.ok(processes.includes(pid), `server ${pid} is the test's`);
    assert.ok(processes.length > started.servers.length + 1, `Chromium runs too: ${processes}`);
    const folders = [...started.testFolders, ...started.serverFolders];
    for (const folder of folders) assert.ok(existsSync(folder), folder);
    const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve(code ?? signal)));
    try {
      process.kill(c.group ? -child.pid : child.pid, c.signal);
      await ended;
      const left = () => processes.filter(running);
      assert.ok(await waitUntil(() => left().length === 0, GONE_TIMEOUT_MS),
        `still running: ${left()}\n${output()}`);
      const gone = c.keepsTestFolders ? started.serverFolders : folders;
      assert.deepEqual(gone.filter(existsSync), [], output());
    } finally {
      try { process.kill(-child.pid, 'SIGKILL'); } catch { /* ended */ }
      for (const folder of folders) rmSync(folder, { recursive: true, force: true });
    }
  });
}
