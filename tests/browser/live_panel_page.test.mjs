// The live panel page in the system Chromium: switch the radio on with the
// power knob, wait out the display test, tune at position 0, turn the
// selector to channel 3, store, and check the page and the memory file.
// Needs PANELBENCH (the bench program) and CHROMIUM (the browser) in the
// environment; the build's test registration sets both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const { chromium } = await import('playwright-core').catch(() => {
  throw new Error('playwright-core is not installed in tests/browser: run scripts/setup');
});

const PANELBENCH = process.env.PANELBENCH;
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// Where the screenshot goes: the build's folder under ctest, else a new
// folder of its own.
const OUTPUT = process.env.BROWSER_TEST_OUTPUT;
const FACE_PX = 175;
const DISPLAY_TEST_MS = 5000;
// The display test shows 188.88 for half of each of its five seconds; the
// first sighting may come late on a busy machine, but not after the test.
const PATTERN_SEEN_MS = DISPLAY_TEST_MS;

// Points inside the radio's controls, clear of the areas nested in them.
const POWER_KNOB = { x: 57, y: 27 };
const SELECTOR = { x: 42, y: 134 };
const OUTER_KNOB = { x: 95, y: 117 };
const STORE_BUTTON = { x: 125, y: 27 };
const OFF_CONTROLS = { x: 10, y: 90 };

// Starts `panelbench serve` on a free loopback port; resolves with the
// process and the page's address once it prints it.
function startServer(profile) {
  const child = spawn(PANELBENCH, ['serve', '--port', '0', '--profile', profile], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stderr.on('data', (data) => { output += data; });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => {
      output += data;
      const found = output.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolve({ child, url: found[0], output: () => output });
    });
    child.on('exit', (code) => reject(new Error(`panelbench serve ended (${code}): ${output}`)));
  });
}

function stopServer(child, signal) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => { child.kill('SIGKILL'); resolve('killed'); }, 5000);
    child.on('exit', (code, how) => { clearTimeout(timer); resolve(code ?? how); });
    child.kill(signal);
  });
}

// The memory file's slots as stored: four little-endian floats.
function memorySlots(profile) {
  const bytes = readFileSync(path.join(profile, 'FSX Tavelo', 'StoredFrequencies.bcd'));
  assert.equal(bytes.length, 16);
  return [0, 4, 8, 12].map((offset) => bytes.readFloatLE(offset));
}

// Drives the page in `context` against the server at `url`.
async function drivePage(context, url, profile, output) {
  const page = context.pages()[0] ?? await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('face').complete &&
    document.getElementById('face').naturalWidth > 0);
  const box = await page.locator('#face').boundingBox();
  const onPage = (point) => ({
    x: box.x + ((point.x + 0.5) * box.width) / FACE_PX,
    y: box.y + ((point.y + 0.5) * box.height) / FACE_PX,
  });
  const text = (id) => page.locator(`#${id}`).textContent();
  const waitForText = (id, wanted, timeout = 5000) => page.waitForFunction(
    ([element, value]) => document.getElementById(element).textContent === value,
    [id, wanted], { timeout });
  // A press on `from`, the pointer moved by `dx`, `dy` in face pixels
  // over `steps` moves, and a release.
  const drag = async (from, dx, dy, steps) => {
    const start = onPage(from);
    const end = onPage({ x: from.x + dx, y: from.y + dy });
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

  // The hand cursor over a control, the arrow elsewhere.
  await page.mouse.move(onPage(POWER_KNOB).x, onPage(POWER_KNOB).y);
  assert.equal(await page.locator('#face').evaluate((face) => face.style.cursor), 'pointer');
  await page.mouse.move(onPage(OFF_CONTROLS).x, onPage(OFF_CONTROLS).y);
  assert.equal(await page.locator('#face').evaluate((face) => face.style.cursor), 'default');

  assert.equal(await text('power'), 'off');
  assert.equal(await text('display'), '');
  const startChannel = Number(await text('channel'));
  assert.ok(startChannel >= 1 && startChannel <= 4, `start channel ${startChannel}`);

  // Power knob up: the display test blinks 188.88 on the face for five
  // seconds, then the display shows the frequency.
  const faceOff = await page.locator('#face').getAttribute('src');
  await drag(POWER_KNOB, 0, -22, 11);
  await waitForText('power', 'on');
  const switchedOn = Date.now();
  await waitForText('display', '188.88', PATTERN_SEEN_MS);
  assert.notEqual(await page.locator('#face').getAttribute('src'), faceOff);
  await page.waitForFunction(() => /^1\d\d\.\d\d$/.test(document.getElementById('display').textContent) &&
    document.getElementById('display').textContent !== '188.88', null, { timeout: DISPLAY_TEST_MS + 3000 });
  assert.ok(Date.now() - switchedOn > DISPLAY_TEST_MS - 500, 'the display test lasts five seconds');
  assert.equal(await text('display'), await text('frequency'));

  // Position 0 tunes freely: recall 121.50, one MHz up with the outer knob.
  await turnSelectorTo(0);
  await waitForText('display', '121.50');
  await drag(OUTER_KNOB, 14, 0, 7);
  await waitForText('display', '122.50');

  // Channel 3 recalls its memory; store keeps 122.50 in it.
  await turnSelectorTo(3);
  await waitForText('frequency', '121.62');
  await page.mouse.click(onPage(STORE_BUTTON).x, onPage(STORE_BUTTON).y);
  await waitForText('memory-3', '122.50');
  await waitForText('display', '122.50');
  assert.equal(await text('frequency'), '122.50');
  assert.equal(await text('channel'), '3');
  assert.deepEqual(
    [await text('memory-1'), await text('memory-2'), await text('memory-4')],
    ['121.00', '121.00', '125.22']);
  const timeline = await text('timeline');
  assert.match(timeline, /KEY_COM_RADIO_WHOLE_INC/);
  assert.match(timeline, /KEY_COM_RADIO_SET122\.50 \(0x2250\)/);
  assert.deepEqual(memorySlots(profile), [0x2100, 0x2100, 0x2250, 0x2522]);

  // The slats retract at 120 knots with variable 325 below 1, and come
  // out again at 50.
  await waitForText('slat-position', 'Deployed (16383)');
  await page.fill('#var-g_force-number', '0.5');
  await page.press('#var-g_force-number', 'Enter');
  await page.fill('#var-airspeed-number', '120');
  await page.press('#var-airspeed-number', 'Enter');
  await waitForText('slat-position', 'Retracted (0)');
  await page.fill('#var-airspeed-number', '50');
  await page.press('#var-airspeed-number', 'Enter');
  await waitForText('slat-position', 'Deployed (16383)');
  const deployments = (await text('timeline')).match(/BecsKEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE/g) ?? [];
  assert.equal(deployments.length, 2, 'deployed at start and again at 50 knots');

  await page.screenshot({ path: path.join(output, 'live_panel_page.png'), fullPage: true });

  // Reload places the radio again: a memory channel with the file's value.
  await page.click('#reload');
  await page.waitForFunction(() => {
    const channel = document.getElementById('channel').textContent;
    const memory = document.getElementById(`memory-${channel}`);
    return memory && memory.textContent === document.getElementById('frequency').textContent;
  });
}

test('the live page drives the radio and stores a memory', { timeout: 90000 }, async (t) => {
  assert.ok(PANELBENCH, 'PANELBENCH names the bench program');
  let output = OUTPUT;
  if (output) mkdirSync(output, { recursive: true });
  else output = mkdtempSync(path.join(tmpdir(), 'live_page_output_'));
  const profile = mkdtempSync(path.join(tmpdir(), 'live_page_profile_'));
  const userData = mkdtempSync(path.join(tmpdir(), 'live_page_chromium_'));
  let server = null;
  let context = null;
  let stopped = null;
  // The first failure is the one reported, after everything is cleaned up.
  let failure = null;
  const noteFailure = (error) => { failure ??= error; };
  try {
    try {
      server = await startServer(profile);
      context = await chromium.launchPersistentContext(userData, {
        executablePath: CHROMIUM,
        headless: true,
        viewport: { width: 1440, height: 1000 },
        args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
          '--disable-background-networking', '--disable-component-update', '--disable-sync'],
      });
      await drivePage(context, server.url, profile, output);
    } catch (error) {
      noteFailure(error);
    }
    if (context) await context.close().catch(noteFailure);
    if (server) stopped = await stopServer(server.child, 'SIGINT');
    if (failure) throw failure;
    assert.equal(stopped, 0, `panelbench serve stopped by Ctrl-C: ${server.output()}`);
    assert.match(server.output(), /Stopped\./);
    // What was stored is in the file after the server has gone.
    assert.deepEqual(memorySlots(profile), [0x2100, 0x2100, 0x2250, 0x2522]);
  } finally {
    rmSync(userData, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
    const screenshot = path.join(output, 'live_panel_page.png');
    if (existsSync(screenshot)) t.diagnostic(`screenshot: ${screenshot}`);
    else if (!OUTPUT) rmSync(output, { recursive: true, force: true });
  }
});
