// What the live page's browser tests share: `panelbench serve` on a free
// loopback port, the system Chromium, and the page's link status.
// PANELBENCH names the bench program and CHROMIUM the browser; the build's
// test registration sets both.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';

const { chromium } = await import('playwright-core').catch(() => {
  throw new Error('playwright-core is not installed in tests/browser: run scripts/setup');
});

export const PANELBENCH = process.env.PANELBENCH;
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const STOP_TIMEOUT_MS = 5000;
const LINK_TIMEOUT_MS = 10000;

// Starts `panelbench serve --port 0 ARGUMENTS`; resolves with the process,
// the page's address and port once it prints them.
export function startServer(argumentList = []) {
  assert.ok(PANELBENCH, 'PANELBENCH names the bench program');
  const child = spawn(PANELBENCH, ['serve', '--port', '0', ...argumentList], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stderr.on('data', (data) => { output += data; });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => {
      output += data;
      const found = output.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolve({ child, url: found[0], port: Number(found[1]), output: () => output });
    });
    child.on('exit', (code) => reject(new Error(`panelbench serve ended (${code}): ${output}`)));
  });
}

// Resolves with the exit code, or the signal's name, once it has ended.
export function stopServer(child, signal) {
  if (child.exitCode !== null) return Promise.resolve(child.exitCode);
  return new Promise((resolve) => {
    const timer = setTimeout(() => { child.kill('SIGKILL'); resolve('killed'); }, STOP_TIMEOUT_MS);
    child.on('exit', (code, how) => { clearTimeout(timer); resolve(code ?? how); });
    child.kill(signal);
  });
}

const CHROMIUM_ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A browser profile of its own in `userData`: its tabs are one browser's.
export function launchChromium(userData, viewport) {
  return chromium.launchPersistentContext(userData, {
    executablePath: CHROMIUM, headless: true, viewport, args: CHROMIUM_ARGS,
  });
}

// A browser whose contexts are browsers apart: each its own connections,
// locks and channels.
export function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
}

// Waits until the page's link status is `name` (live, polling, stalled, gone).
export function waitForLink(page, name, timeout = LINK_TIMEOUT_MS) {
  return page.waitForFunction((wanted) => document.body.dataset.link === wanted, name, { timeout });
}
