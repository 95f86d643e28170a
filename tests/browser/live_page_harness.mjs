// What the live page's browser tests share: `panelbench serve` on a free
// loopback port, the system Chromium, the test's temporary folders, and the
// page's link status. PANELBENCH names the bench program and CHROMIUM the
// browser; the build's test registration sets both.
//
// Nothing a test starts or makes outlives it. A test stopped by a signal
// (Ctrl-C, SIGTERM, its terminal gone) closes its browsers, stops its
// servers and removes its folders before it ends. A test that ends any
// other way, killed at its time limit too, takes its servers with it: each
// gets SIGTERM from the system as the test's process ends (setpriv
// --pdeathsig), which stops it as Ctrl-C does and removes its own
// temporary profile; its browsers end as their pipe to it closes.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { constants, tmpdir } from 'node:os';
import path from 'node:path';

const { chromium } = await import('playwright-core').catch(() => {
  throw new Error('playwright-core is not installed in tests/browser: run scripts/setup');
});

export const PANELBENCH = process.env.PANELBENCH;
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const STOP_TIMEOUT_MS = 5000;
const LINK_TIMEOUT_MS = 10000;

// What the test has started and made, and not yet ended or removed.
const servers = new Set();
const browsers = new Set();
const folders = new Set();

// A fresh folder in the temporary folder, removed if the test is stopped;
// the test removes it itself when it ends.
export function temporaryFolder(prefix) {
  const folder = mkdtempSync(path.join(tmpdir(), prefix));
  folders.add(folder);
  return folder;
}

// Resolves when `promise` does, or after STOP_TIMEOUT_MS.
function atMostAWhile(promise) {
  return Promise.race([promise.catch(() => {}), new Promise((resolve) => setTimeout(resolve, STOP_TIMEOUT_MS))]);
}

let stopping = null;
async function stopEverything(signal) {
  await Promise.all([...browsers].map((browser) => atMostAWhile(browser.close())));
  await Promise.all([...servers].map((child) => stopServer(child, 'SIGTERM')));
  for (const folder of folders) rmSync(folder, { recursive: true, force: true, maxRetries: 5 });
  process.exit(128 + constants.signals[signal]);
}
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, () => { stopping ??= stopEverything(signal); });

// Starts `panelbench serve --port PORT ARGUMENTS` (0, a free port, unless
// given), of PANELBENCH unless another program is given; resolves with the
// process, the page's address and port once it prints them.
export function startServer(argumentList = [], { port = 0, program = PANELBENCH } = {}) {
  assert.ok(program, 'PANELBENCH names the bench program');
  const child = spawn('setpriv', ['--pdeathsig', 'TERM', '--', program, 'serve', '--port', String(port),
    ...argumentList], { stdio: ['ignore', 'pipe', 'pipe'] });
  servers.add(child);
  child.on('exit', () => servers.delete(child));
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
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(child.exitCode ?? child.signalCode);
  return new Promise((resolve) => {
    const timer = setTimeout(() => { child.kill('SIGKILL'); resolve('killed'); }, STOP_TIMEOUT_MS);
    child.on('exit', (code, how) => { clearTimeout(timer); resolve(code ?? how); });
    child.kill(signal);
  });
}

const CHROMIUM_ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// The harness, not Playwright, closes the browsers on a signal: Playwright's
// own handler for SIGTERM closes them and leaves the test running.
const LAUNCH = { executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS,
  handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false };

// Closed if the test is stopped: a browser, which tells its end by
// 'disconnected', or a persistent context, by 'close'.
function kept(browser, ended) {
  browsers.add(browser);
  browser.on(ended, () => browsers.delete(browser));
  return browser;
}

// A browser profile of its own in `userData`: its tabs are one browser's.
export async function launchChromium(userData, viewport) {
  return kept(await chromium.launchPersistentContext(userData, { ...LAUNCH, viewport }), 'close');
}

// A browser whose contexts are browsers apart: each its own connections,
// locks and channels.
export async function launchBrowser() {
  return kept(await chromium.launch(LAUNCH), 'disconnected');
}

// Waits until the page's link status is `name` (live, polling, stalled, gone).
export function waitForLink(page, name, timeout = LINK_TIMEOUT_MS) {
  return page.waitForFunction((wanted) => document.body.dataset.link === wanted, name, { timeout });
}

// The browser's first tab on the page at `url`, once it is live and shows its face.
export async function openPage(context, url) {
  const page = context.pages()[0] ?? await context.newPage();
  await page.goto(url);
  await waitForLink(page, 'live');
  await page.waitForFunction(() => document.getElementById('face').complete &&
    document.getElementById('face').naturalWidth > 0);
  return page;
}

const FACE_PX = 175;

// Points inside the radio's controls, clear of the areas nested in them.
export const POWER_KNOB = { x: 57, y: 27 };
export const SELECTOR = { x: 42, y: 134 };
export const OUTER_KNOB = { x: 95, y: 117 };
export const INNER_KNOB = { x: 116, y: 138 };
export const STORE_BUTTON = { x: 125, y: 27 };

// The page's texts and the pointer on its face, at face pixels wherever
// the face is shown and however large.
export function onFace(page) {
  const text = (id) => page.locator(`#${id}`).textContent();
  const waitForText = (id, wanted, timeout = 5000) => page.waitForFunction(
    ([element, value]) => document.getElementById(element).textContent === value,
    [id, wanted], { timeout });
  const onPage = async (point) => {
    await page.locator('#face').scrollIntoViewIfNeeded();  // the pointer works in the window
    const box = await page.locator('#face').boundingBox();
    return {
      x: box.x + ((point.x + 0.5) * box.width) / FACE_PX,
      y: box.y + ((point.y + 0.5) * box.height) / FACE_PX,
    };
  };
  // A press on `from`, the pointer moved by `dx`, `dy` in face pixels
  // over `steps` moves, and a release.
  const drag = async (from, dx, dy, steps) => {
    const start = await onPage(from);
    const end = await onPage({ x: from.x + dx, y: from.y + dy });
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(end.x, end.y, { steps });
    await page.mouse.up();
  };
  // One selector position per drag: 18 pixels left raises the channel.
  const turnSelectorTo = async (channel) => {
    for (let now = Number(await text('channel')); now !== channel;) {
      const step = channel > now ? 1 : -1;
      await drag(SELECTOR, -18 * step, 0, 9);
      now += step;
      await waitForText('channel', String(now));
    }
  };
  return { text, waitForText, onPage, drag, turnSelectorTo };
}

// The page's texts and the pointer on the radio in a window of a panel.cfg
// (serve --panel): a face point placed in the radio's box, `window.box`
// ({ x, y, size }, read at each move, so a test may move it), then on the
// window's picture as the page shows it.
export function onRadioInWindow(page, window) {
  const text = (id) => page.locator(`#${id}`).textContent();
  const waitForText = (id, wanted) => page.waitForFunction(
    ([element, value]) => document.getElementById(element).textContent === value, [id, wanted]);
  const onPage = async (point) => {
    const shown = await page.locator('#face').boundingBox();
    const windowX = window.box.x + ((point.x + 0.5) * window.box.size) / FACE_PX;
    const windowY = window.box.y + ((point.y + 0.5) * window.box.size) / FACE_PX;
    return { x: shown.x + (windowX * shown.width) / window.width, y: shown.y + (windowY * shown.height) / window.height };
  };
  // A press on `from`, the pointer moved by dx, dy face pixels, a release.
  const drag = async (from, dx, dy) => {
    const start = await onPage(from);
    const end = await onPage({ x: from.x + dx, y: from.y + dy });
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(end.x, end.y, { steps: 8 });
    await page.mouse.up();
  };
  return { text, waitForText, onPage, drag };
}
