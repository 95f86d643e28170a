// The live panel page in the system Chromium, in nine tabs of one browser:
// the tabs share one event stream, and the last one switches the radio on
// with the power knob, waits out the display test, tunes at position 0,
// turns the selector to channel 3 and stores, while the others follow; then
// it ramps the speed up and down and sees the slats retract and deploy, and
// a store the memory file cannot take shows with its reason.
// Then a refused entry, the slat speeds and a speed held steady, a 420 px
// window, the stream's tab closing, a server
// that stops answering and one that has gone. And nine tabs of a browser
// context without Web Locks, which poll.
// Needs PANELBENCH (the bench program) and CHROMIUM (the browser) in the
// environment; the build's test registration sets both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import {
  OUTER_KNOB, POWER_KNOB, STORE_BUTTON, launchChromium, onFace, startServer, stopServer, temporaryFolder,
  waitForLink,
} from './live_page_harness.mjs';

const DISPLAY_TEST_MS = 5000;  // on the panel's clock
// The update cycles run four times as often as the simulator's: the display
// test takes a quarter of its five seconds of wall time.
const CYCLE_SPEED = '4';
// The display test shows 188.88 for half of each of its five seconds; the
// first sighting may come late on a busy machine, but not after the test.
const PATTERN_SEEN_MS = DISPLAY_TEST_MS;
const TABS = 9;  // the browser's six connections to a host would not hold a stream each
const STALL_SHOWN_MS = 2000;  // a post unanswered for a second shows "stalled"
const NARROW_PX = 420;
const BUILT_IN_MEMORIES = ['121.00', '121.00', '121.62', '125.22'];

const OFF_CONTROLS = { x: 10, y: 90 };

// The memory file's slots as stored: four little-endian floats.
function memorySlots(profile) {
  const bytes = readFileSync(path.join(profile, 'FSX Tavelo', 'StoredFrequencies.bcd'));
  assert.equal(bytes.length, 16);
  return [0, 4, 8, 12].map((offset) => bytes.readFloatLE(offset));
}

// The panel's time now, in ms since it opened: the last cycle's, as the
// rows sent on every cycle show it.
async function panelMs(page) {
  const state = await page.evaluate(async () => (await fetch('/state')).json());
  return Math.max(0, ...state.timeline.map((row) => row.last_ms));
}

const memoryTexts = (page) => page.$$eval('.memories td', (cells) => cells.map((cell) => cell.textContent));

// Drives the radio from `page` and checks the page and the memory file.
async function drivePanel(page, profile, output) {
  await page.waitForFunction(() => document.getElementById('face').complete &&
    document.getElementById('face').naturalWidth > 0);
  const { text, waitForText, onPage, drag, turnSelectorTo } = onFace(page);

  // The hand cursor over a control, the arrow elsewhere.
  const knob = await onPage(POWER_KNOB);
  await page.mouse.move(knob.x, knob.y);
  assert.equal(await page.locator('#face').evaluate((face) => face.style.cursor), 'pointer');
  const clear = await onPage(OFF_CONTROLS);
  await page.mouse.move(clear.x, clear.y);
  assert.equal(await page.locator('#face').evaluate((face) => face.style.cursor), 'default');

  assert.equal(await text('power'), 'off');
  assert.equal(await text('display'), '');
  const startChannel = Number(await text('channel'));
  assert.ok(startChannel >= 1 && startChannel <= 4, `start channel ${startChannel}`);
  // No file yet: the radio's own memories.
  assert.deepEqual(await memoryTexts(page), BUILT_IN_MEMORIES);
  assert.match(await text('memory-file'), /^No file yet at .*: the radio holds its built-in memories/);
  assert.equal(await text('memory-profile'), `Profile ${profile}.`);

  // Power knob up: the display test blinks 188.88 on the face for five
  // seconds, then the display shows the frequency.
  // The panel's time before the drag: the switch-on comes after it, however
  // late a loaded machine lets the page see it.
  const faceOff = await page.locator('#face').getAttribute('src');
  const beforeSwitchOn = await panelMs(page);
  await drag(POWER_KNOB, 0, -22, 11);
  await waitForText('power', 'on');
  await waitForText('display', '188.88', PATTERN_SEEN_MS);
  assert.notEqual(await page.locator('#face').getAttribute('src'), faceOff);
  await page.waitForFunction(() => /^1\d\d\.\d\d$/.test(document.getElementById('display').textContent) &&
    document.getElementById('display').textContent !== '188.88', null, { timeout: DISPLAY_TEST_MS + 3000 });
  assert.ok(await panelMs(page) - beforeSwitchOn > DISPLAY_TEST_MS - 500, 'the display test lasts five seconds');
  assert.equal(await text('display'), await text('frequency'));

  // Position 0 tunes freely: recall 121.50, one MHz up with the outer knob.
  await turnSelectorTo(0);
  await waitForText('display', '121.50');
  await drag(OUTER_KNOB, 14, 0, 7);
  await waitForText('display', '122.50');

  // Channel 3 recalls its memory; store keeps 122.50 in it.
  await turnSelectorTo(3);
  await waitForText('frequency', '121.62');
  const store = await onPage(STORE_BUTTON);
  await page.mouse.click(store.x, store.y);
  await waitForText('memory-3', '122.50');
  await waitForText('display', '122.50');
  assert.equal(await text('frequency'), '122.50');
  assert.equal(await text('channel'), '3');
  assert.deepEqual(
    [await text('memory-1'), await text('memory-2'), await text('memory-4')],
    ['121.00', '121.00', '125.22']);
  assert.match(await text('memory-file'), /^Read from .*StoredFrequencies\.bcd$/);
  const timeline = await text('timeline');
  assert.match(timeline, /KEY_COM_RADIO_WHOLE_INC/);
  assert.match(timeline, /KEY_COM_RADIO_SET122\.50 \(0x2250\)/);
  assert.deepEqual(memorySlots(profile), [0x2100, 0x2100, 0x2250, 0x2522]);

  // The slats through the closed loop: the radio updates first and sets the
  // spoiler handle out every cycle, so climbing past 78.294 kt retracts them
  // and slowing brings them out at once. The ramp moves the speed steadily.
  await waitForText('slat-state', 'Deployed');
  assert.equal(await text('spoiler-handle'), '16383');
  await page.fill('#ramp-number', '20');
  await page.press('#ramp-number', 'Enter');
  await waitForText('slat-state', 'Retracted');
  assert.equal(await text('spoiler-handle'), '0');
  assert.ok(Number(await page.inputValue('#var-airspeed-number')) > 78.294, 'retracted past 78.294 kt');
  await page.fill('#ramp-number', '-20');
  await page.press('#ramp-number', 'Enter');
  await waitForText('slat-state', 'Deployed');
  assert.equal(await text('spoiler-handle'), '16383');

  // The key events fold per gauge and event: the radio's 16383 every cycle
  // is one row, and Becs's two deployments (at the start and after the
  // climb) are one row too. The filter shows one gauge's rows.
  assert.match(await text('timeline'), /Com_AR3201KEY_SPOILERS_SET16383 ×\d+/);
  await page.selectOption('#timeline-gauge', 'Becs');
  await page.waitForFunction(() => !document.getElementById('timeline').textContent.includes('Com_AR3201'));
  assert.match(await text('timeline'), /BecsKEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE0 ×2/);
  assert.match(await text('timeline'), /BecsKEY_SPOILERS_SET0/);

  await page.screenshot({ path: path.join(output, 'live_panel_page.png'), fullPage: true });

  // Reload places the radio again: a memory channel with the file's value.
  await page.click('#reload');
  await page.waitForFunction(() => {
    const channel = document.getElementById('channel').textContent;
    const memory = document.getElementById(`memory-${channel}`);
    return memory && memory.textContent === document.getElementById('frequency').textContent;
  });
}

// A store the memory file cannot take (its folder made a plain file): the
// page says so, and why. The folder and file are put back afterwards.
async function checkLostStore(page, profile) {
  const { onPage } = onFace(page);
  const folder = path.join(profile, 'FSX Tavelo');
  const saved = readFileSync(path.join(folder, 'StoredFrequencies.bcd'));
  assert.equal(await page.locator('#memory-lost').isHidden(), true);
  rmSync(folder, { recursive: true });
  writeFileSync(folder, 'not a folder');
  const store = await onPage(STORE_BUTTON);
  await page.mouse.click(store.x, store.y);
  await page.locator('#memory-lost').waitFor({ state: 'visible' });
  assert.match(await page.locator('#memory-lost').textContent(),
    /^The memory file did not take the last store: store to channel \d not kept: cannot create .*FSX Tavelo\/StoredFrequencies\.n00: Not a directory$/);
  rmSync(folder);
  mkdirSync(folder);
  writeFileSync(path.join(folder, 'StoredFrequencies.bcd'), saved);
}

// The state that shows a post's effect may come before the post's answer,
// which then finds it already shown: the value the server took is in force
// all the same, and a refused entry after it goes back to it. The Stop's
// answer is held here until the page has the state of the stopped ramp and
// the entry is made. The ramp starts from 150 kt: the drive's descent may
// have reached 0 kt, where a descending ramp ends at once, before the page
// could see it.
async function checkStateBeforeAnswer(page) {
  await page.evaluate(() => postForm('/variable', { name: 'airspeed', value: '150' }));
  await page.fill('#ramp-number', '-1');
  await page.press('#ramp-number', 'Enter');
  await page.waitForFunction(() => state.slats.ramp === -1);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/ramp', async (route) => {
    const response = await route.fetch();
    await held;
    await route.fulfill({ response });
  });
  await page.click('#ramp-stop');
  await page.waitForFunction(() => state.slats.ramp === 0);
  await page.fill('#ramp-number', '99');  // posted once the Stop is answered
  await page.press('#ramp-number', 'Enter');
  release();
  await page.waitForFunction(() => document.getElementById('message').textContent.startsWith('400: rate'));
  await page.unroute('**/ramp');
  await page.waitForFunction(() => document.getElementById('ramp-number').value === '0', null, { timeout: 5000 });
}

// A number the server refuses: the box goes back to the value in force, a
// variable's as the ramp's (stopped first, so that it stays put), also a
// value the slider cannot show, between its steps. An empty box holds no
// number: it posts nothing and goes back too. `before` is an airspeed set
// first.
const REFUSED_ENTRIES = [
  { slider: 'var-flaps', entry: '99999', message: "400: value is outside flaps's range", name: 'a variable' },
  { slider: 'ramp', entry: '99', message: '400: rate is outside -50 to 50 kt per second', name: 'the ramp' },
  { slider: 'var-airspeed', before: '100.5', entry: '999', message: "400: value is outside airspeed's range",
    name: 'an airspeed between the slider\'s steps' },
  { slider: 'var-airspeed', before: '120', entry: '', message: null, name: 'an empty box' },
];
const airspeedNow = (page) => page.evaluate(async () => (await (await fetch('/state')).json())
  .slats.variables.find((variable) => variable.name === 'airspeed').value);
async function checkRefusedEntry(page) {
  await page.click('#ramp-stop');
  for (const { slider: id, before, entry, message, name } of REFUSED_ENTRIES) {
    if (before !== undefined) {
      await page.evaluate(() => document.activeElement.blur());
      await page.evaluate((value) => postForm('/variable', { name: 'airspeed', value }), before);
      await page.waitForFunction(([box, value]) => document.getElementById(box).value === value,
        [`${id}-number`, before]);
    }
    const slider = await page.inputValue(`#${id}`);
    const inForce = before ?? slider;
    await page.fill(`#${id}-number`, entry);
    await page.press(`#${id}-number`, 'Enter');
    if (message) {
      await page.waitForFunction((text) => document.getElementById('message').textContent === text, message);
    }
    await page.waitForFunction(([box, value]) => document.getElementById(box).value === value,
      [`${id}-number`, inForce]);
    assert.equal(await page.inputValue(`#${id}`), slider, name);
    if (before !== undefined) {
      await page.evaluate(() => postForm('/ramp', { rate: '0' }));  // answered after the entry's post, if any
      assert.equal(await airspeedNow(page), Number(before), name);
    }
  }
}

// The slat panel's two speeds at the flap handle and G force set, the G
// force in g, and a speed held steady that Becs sees rising or falling as
// the copy it keeps rounds: held at 100.1 kt the slats come in, at 100.3 kt
// they go out again.
async function checkSlatSpeeds(page) {
  const { text, waitForText } = onFace(page);
  await page.click('#ramp-stop');
  assert.equal(await page.inputValue('#var-g_force-number'), '1');
  await waitForText('retract-speed', '78.294');
  assert.equal(await text('deploy-speed'), '64.795');
  assert.equal(await text('speeds-note'), 'At flap handle 0 (0 or below) and 1.00 g.');
  await page.evaluate(() => postForm('/variable', { name: 'airspeed', value: '100.1' }));
  await waitForText('speed-trend', 'rising: 100.1 kt against the 100.099998 kt it kept');
  await waitForText('slat-state', 'Retracted');
  await page.evaluate(() => postForm('/variable', { name: 'airspeed', value: '100.3' }));
  await waitForText('speed-trend', 'steady or falling: 100.3 kt against the 100.300003 kt it kept');
  await waitForText('slat-state', 'Deployed');

  await page.evaluate(() => postForm('/variable', { name: 'flaps', value: '4500' }));
  await waitForText('retract-speed', '72.534');
  assert.equal(await text('deploy-speed'), '62.635');
  await page.fill('#var-g_force-number', '2');
  await page.press('#var-g_force-number', 'Enter');
  await waitForText('retract-speed', '102.579');
  assert.equal(await text('deploy-speed'), '88.579');
  assert.equal(await text('speeds-note'), 'At flap handle 4500 (between 0 and 9000) and 2.00 g.');
  assert.equal(await page.inputValue('#var-g_force'), '2');
}

// The key events' table is no wider than its card.
async function checkTimelineFits(page) {
  const widths = await page.evaluate(() => ({
    table: document.querySelector('.timeline').scrollWidth,
    card: document.querySelector('.timeline-scroll').clientWidth,
  }));
  assert.ok(widths.table <= widths.card, `the key events are ${widths.table} px wide in ${widths.card} px`);
}

// No card of the page lies over another, and no control or text sticks
// out of its card (the key events scroll in theirs, checked above).
async function checkCardsApart(page) {
  const { boxes, outside } = await page.evaluate(() => {
    const cards = [...document.querySelectorAll('.card')];
    const titleOf = (card) => card.querySelector('h2')?.textContent.trim() ?? card.className;
    const outside = [];
    for (const card of cards) {
      const edge = card.getBoundingClientRect();
      for (const item of card.querySelectorAll('input, button, select, dd, p, table')) {
        if (item.closest('.timeline-scroll') || item.getClientRects().length === 0) continue;
        const box = item.getBoundingClientRect();
        if (box.left < edge.left - 0.5 || box.right > edge.right + 0.5)
          outside.push(`${item.id || item.tagName.toLowerCase()} in '${titleOf(card)}' spans ` +
            `${box.left.toFixed(1)}..${box.right.toFixed(1)}, the card ${edge.left.toFixed(1)}..${edge.right.toFixed(1)}`);
      }
    }
    const boxes = cards.map((card) => {
      const box = card.getBoundingClientRect();
      return { title: titleOf(card), left: box.left, right: box.right, top: box.top, bottom: box.bottom };
    });
    return { boxes, outside };
  });
  assert.deepEqual(outside, [], 'controls outside their card');
  for (const [i, a] of boxes.entries()) {
    for (const b of boxes.slice(i + 1)) {
      const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      assert.ok(across <= 0 || down <= 0,
        `the cards '${a.title}' and '${b.title}' overlap by ${across.toFixed(1)} x ${down.toFixed(1)} px`);
    }
  }
}

// In a 420 px window nothing is wider than the window, the key events
// included, and the face, shrunk to fit, still takes drags at face pixels.
async function checkNarrowWindow(page) {
  await page.setViewportSize({ width: NARROW_PX, height: 900 });
  const widest = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(widest <= NARROW_PX, `the page is ${widest} px wide`);
  await checkTimelineFits(page);
  await checkCardsApart(page);
  const face = await page.locator('#face').boundingBox();
  assert.ok(face.width < NARROW_PX && face.x >= 0, `the face is ${face.width} px wide at ${face.x}`);
  const { text, waitForText, turnSelectorTo } = onFace(page);
  const channel = Number(await text('channel'));
  await turnSelectorTo(channel === 4 ? 3 : channel + 1);
  await waitForText('channel', String(channel === 4 ? 3 : channel + 1));
}

// Every tab live; exactly one holds the browser's event stream.
// After the stream's tab closes, the lock reaches the next tab in a moment:
// until LEADER_TAKES_MS no tab may hold it yet, never two.
const LEADER_TAKES_MS = 5000;
async function checkTabsShareOneStream(tabs) {
  for (const tab of tabs) await waitForLink(tab, 'live');
  const holding = () => Promise.all(tabs.map((tab) => tab.evaluate(() => link.leading)));
  let leading = await holding();
  for (const until = Date.now() + LEADER_TAKES_MS; !leading.some(Boolean) && Date.now() < until;) {
    await new Promise((resolve) => { setTimeout(resolve, 50); });
    leading = await holding();
  }
  assert.equal(leading.filter(Boolean).length, 1, `tabs holding the stream: ${leading}`);
  return tabs[leading.indexOf(true)];
}

// A server that stops answering: a post unanswered for a second shows
// "stalled", never "live", until the server answers again.
async function checkStalledPosts(page, server) {
  await waitForLink(page, 'live');
  server.child.kill('SIGSTOP');
  try {
    const posted = page.evaluate(() => postForm('/variable', { name: 'flaps', value: '630' }));
    const stalledBy = Date.now() + STALL_SHOWN_MS;
    await waitForLink(page, 'stalled', STALL_SHOWN_MS);
    assert.ok(Date.now() <= stalledBy);
    assert.match(await page.locator('#connection-note').textContent(), /^a post has had no answer for \d/);
    server.child.kill('SIGCONT');
    assert.equal((await posted).status, 204);
  } finally {
    server.child.kill('SIGCONT');
  }
  await waitForLink(page, 'live');
}

test('nine tabs share the live page\'s stream; the last drives the radio and stores a memory', { timeout: 100000 }, async (t) => {
  let output = process.env.BROWSER_TEST_OUTPUT;
  if (output) mkdirSync(output, { recursive: true });
  else output = temporaryFolder('live_page_output_');
  const profile = temporaryFolder('live_page_profile_');
  const userData = temporaryFolder('live_page_chromium_');
  let server = null;
  let context = null;
  let stopped = null;
  // The first failure is the one reported, after everything is cleaned up.
  let failure = null;
  const noteFailure = (error) => { failure ??= error; };
  try {
    try {
      server = await startServer(['--profile', profile, '--cycle-speed', CYCLE_SPEED]);
      context = await launchChromium(userData, { width: 1440, height: 1000 });
      const tabs = [context.pages()[0] ?? await context.newPage()];
      while (tabs.length < TABS) tabs.push(await context.newPage());
      for (const [index, tab] of tabs.entries()) await tab.goto(index === 1 ? `${server.url}index.html` : server.url);
      const leader = await checkTabsShareOneStream(tabs);
      const driver = tabs[TABS - 1];
      await drivePanel(driver, profile, output);
      await checkLostStore(driver, profile);
      // The other tabs show what the last one did.
      const other = tabs.find((tab) => tab !== driver);
      await other.waitForFunction(() => document.getElementById('memory-3').textContent === '122.50');
      await checkStateBeforeAnswer(driver);
      await checkRefusedEntry(driver);
      await checkSlatSpeeds(driver);
      await checkTimelineFits(driver);
      await checkCardsApart(driver);

      // The page's icon and the page under its file name.
      const icon = await driver.request.get(`${server.url}favicon.svg`);
      assert.equal(icon.status(), 200);
      assert.equal(icon.headers()['content-type'], 'image/svg+xml');
      assert.equal(await tabs[1].title(), 'TaveloGau live panel');

      // The stream's tab closes: another takes the stream over.
      if (leader !== driver) {
        await leader.close();
        tabs.splice(tabs.indexOf(leader), 1);
        await checkTabsShareOneStream(tabs);
      }
      await checkNarrowWindow(driver);
      await checkStalledPosts(driver, server);

      // The server stops: the page says it has gone and greys the face out.
      stopped = await stopServer(server.child, 'SIGINT');
      await waitForLink(driver, 'gone');
      assert.equal(await driver.locator('#connection').textContent(), 'server gone');
      assert.match(await driver.locator('#face').evaluate((face) => getComputedStyle(face).filter), /grayscale/);
    } catch (error) {
      noteFailure(error);
    }
    if (context) await context.close().catch(noteFailure);
    if (server && stopped === null) stopped = await stopServer(server.child, 'SIGINT');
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
    else if (!process.env.BROWSER_TEST_OUTPUT) rmSync(output, { recursive: true, force: true });
  }
});

// A page that is not a secure context has no Web Locks, so its tabs cannot
// share a stream; a stream each would hold the browser's six connections to
// the host and freeze the seventh tab. Every tab polls instead, and a post
// from the last reaches the first.
test('without Web Locks every one of nine tabs polls, and a post from the last reaches the first', { timeout: 60000 }, async () => {
  const profile = temporaryFolder('live_page_profile_');
  const userData = temporaryFolder('live_page_chromium_');
  let server = null;
  let context = null;
  try {
    server = await startServer(['--profile', profile, '--cycle-speed', CYCLE_SPEED]);
    context = await launchChromium(userData, { width: 1000, height: 800 });
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
    });
    const tabs = [context.pages()[0] ?? await context.newPage()];
    while (tabs.length < TABS) tabs.push(await context.newPage());
    for (const tab of tabs) await tab.goto(server.url);
    for (const tab of tabs) await waitForLink(tab, 'polling');
    assert.match(await tabs[0].locator('#connection-note').textContent(), /no shared event stream/);
    const last = tabs[TABS - 1];
    const posted = await last.evaluate(() => postForm('/variable', { name: 'flaps', value: '4500' }));
    assert.equal(posted.status, 204);
    await tabs[0].waitForFunction(() => document.getElementById('var-flaps-number').value === '4500');
  } finally {
    if (context) await context.close().catch(() => {});
    if (server) await stopServer(server.child, 'SIGINT');
    rmSync(userData, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
  }
});
