// The live page for every user, in the system Chromium, on the radio's face
// and on windows of a panel.cfg (serve --panel): the radio's five controls
// worked from the keyboard alone, recorded, and the recording replayed by
// `panelbench run`; axe-core finds no WCAG 2.1 A or AA violation while
// recording and with a refused value shown; the page does not move as it
// loads; a window zoomed to the radio makes every control at least 24 CSS
// px; and while a ramp runs the key-event table keeps its rows' elements,
// the page writes nothing that keeps its value, and the other tabs get the
// states as text.
// Needs PANELBENCH (the bench program) and CHROMIUM (the browser) in the
// environment; the build's test registration sets both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  PANELBENCH, launchChromium, startServer, stopServer, temporaryFolder, waitForLink,
} from './live_page_harness.mjs';

const { AxeBuilder } = await import('@axe-core/playwright').catch(() => {
  throw new Error('@axe-core/playwright is not installed in tests/browser: run scripts/setup');
});

const FIXTURE = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'bench', 'panels',
  'sample_panel.cfg');
const CYCLE_SPEED = '10';
const WCAG_21_AA = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
const MAX_LAYOUT_SHIFT = 0.1;
const MIN_TARGET_PX = 24;
const NARROW_PX = 420;
const MAX_TABS = 40;  // more than the page has focusable elements before the last one wanted

const PAGES = [
  { options: [], name: 'the radio face' },
  { options: ['--panel', FIXTURE], name: 'a window with the radio at 2x' },
  { options: ['--panel', FIXTURE, '--window', 'Window01'], name: 'a window with the radio at 0.5x' },
];

// A server and a page on it, live; `run` gets them, and everything is
// stopped and removed after, whatever happened.
async function withPage(options, run, { viewport = { width: 1280, height: 900 }, beforeGoto, cycleSpeed = CYCLE_SPEED } = {}) {
  const work = temporaryFolder('live-access-');
  let server = null;
  let context = null;
  try {
    server = await startServer([...options, '--profile', work, '--cycle-speed', cycleSpeed]);
    context = await launchChromium(path.join(work, 'chromium'), viewport);
    const page = context.pages()[0] ?? await context.newPage();
    if (beforeGoto) await beforeGoto(page);
    await page.goto(server.url);
    await waitForLink(page, 'live');
    await page.waitForFunction(() => document.getElementById('face').complete &&
      document.getElementById('face').naturalWidth > 0 && document.getElementById('control-power'));
    await run(page, work);
  } finally {
    if (context) await context.close().catch(() => {});
    if (server) await stopServer(server.child, 'SIGINT');
    rmSync(work, { recursive: true, force: true });
  }
}

const text = (page, id) => page.locator(`#${id}`).textContent();
const waitForText = (page, id, wanted, timeout = 5000) => page.waitForFunction(
  ([element, value]) => document.getElementById(element).textContent === value, [id, wanted], { timeout });
const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');

// Tab, and only Tab, until the element `id` has the focus.
async function tabTo(page, id) {
  for (let tabs = 0; tabs < MAX_TABS; ++tabs) {
    if (await focused(page) === id) return;
    await page.keyboard.press('Tab');
  }
  assert.fail(`Tab never reached #${id}; the focus is on #${await focused(page)}`);
}

const showsFrequency = () => /^1\d\d\.\d\d$/.test(document.getElementById('display').textContent) &&
  document.getElementById('display').textContent !== '188.88';

// The five controls from the keyboard alone, recorded: power on, the
// selector down to free tuning, the outer knob a MHz up and the inner one a
// step, the selector up to channel 1 and store there, a mark with a note
// (Enter in the note marks), power off, Stop (and the focus back on
// Record). The file replays with `panelbench run`, its expectations met.
async function driveFromTheKeyboard(page, work) {
  await tabTo(page, 'record');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.recording === 'on');

  await tabTo(page, 'control-power');
  assert.equal(await page.locator('#control-power').getAttribute('role'), 'switch');
  assert.equal(await page.locator('#control-power').getAttribute('aria-checked'), 'false');
  await page.keyboard.press('Enter');
  await waitForText(page, 'power', 'on');
  await page.waitForFunction(showsFrequency);
  await page.waitForFunction(() => document.getElementById('control-power').getAttribute('aria-checked') === 'true');

  await tabTo(page, 'control-selector');
  for (let channel = Number(await text(page, 'channel')); channel > 0; --channel) {
    await page.keyboard.press('ArrowLeft');
    await waitForText(page, 'channel', String(channel - 1));
  }
  await waitForText(page, 'display', '121.50');
  assert.equal(await page.locator('#control-selector').getAttribute('aria-valuetext'), 'free tuning');

  await tabTo(page, 'control-outer');
  await page.keyboard.press('ArrowUp');
  await waitForText(page, 'display', '122.50');
  await tabTo(page, 'control-inner');
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => /^122\.5[1-9]$/.test(document.getElementById('display').textContent));
  const tuned = await text(page, 'display');
  await page.keyboard.press('ArrowDown');
  await waitForText(page, 'display', '122.50');
  await page.keyboard.press('ArrowUp');
  await waitForText(page, 'display', tuned);

  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(page), 'control-selector');
  await page.keyboard.press('ArrowRight');
  await waitForText(page, 'channel', '1');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(page), 'control-store');
  await page.keyboard.press('Space');
  await waitForText(page, 'memory-1', tuned);

  await tabTo(page, 'mark-note');
  await page.keyboard.type('stored from the keyboard');
  await page.keyboard.press('Enter');
  await waitForText(page, 'recording-state', 'recording · 1 mark');
  assert.equal(await page.inputValue('#mark-note'), '');

  await page.keyboard.down('Shift');
  for (let tabs = 0; tabs < MAX_TABS && await focused(page) !== 'control-power'; ++tabs) await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(page), 'control-power');
  await page.keyboard.press('Space');
  await waitForText(page, 'power', 'off');

  await tabTo(page, 'stop-recording');
  const download = page.waitForEvent('download');
  await page.keyboard.press('Enter');
  const file = await download;
  await page.waitForFunction(() => document.activeElement?.id === 'record');
  const scenarioPath = path.join(work, 'recorded.scenario');
  await file.saveAs(scenarioPath);
  const scenario = readFileSync(scenarioPath, 'utf8');
  for (const part of ['# power', '# selector', '# outer', '# inner', '# store', '# mark 1: stored from the keyboard'])
    assert.ok(scenario.includes(part), `the file has ${part}:\n${scenario}`);
  const out = path.join(work, 'replay');
  const replay = spawnSync(PANELBENCH, ['run', scenarioPath, '--out', out, '--quiet'], { encoding: 'utf8' });
  assert.equal(replay.status, 0, `the replay passes:\n${replay.stdout}${replay.stderr}\n${scenario}`);
}

for (const { options, name } of PAGES) {
  test(`${name}: the five controls from the keyboard alone, recorded, replay with panelbench run`, { timeout: 60000 },
    () => withPage(options, driveFromTheKeyboard));
}

// axe-core's WCAG 2.1 A and AA rules on the page as it is.
async function checkAxe(page, when) {
  const results = await new AxeBuilder({ page }).withTags(WCAG_21_AA).analyze();
  const found = results.violations.map((violation) => `${violation.id} (${violation.impact}): ` +
    violation.nodes.map((node) => `${node.target.join(' ')}: ${node.failureSummary}`).join('; '));
  assert.deepEqual(found, [], `WCAG 2.1 AA violations ${when}`);
}

for (const { options, name } of PAGES.slice(0, 2)) {
  test(`${name}: no WCAG 2.1 A or AA violation while recording and with a refused value shown`, { timeout: 60000 },
    () => withPage(options, async (page) => {
      await page.click('#record');
      await page.waitForFunction(() => document.body.dataset.recording === 'on');
      await page.fill('#mark-note', 'a note');
      await checkAxe(page, 'while recording');
      await page.fill('#var-flaps-number', '99999');
      await page.press('#var-flaps-number', 'Enter');
      await waitForText(page, 'message', "400: value is outside flaps's range");
      await checkAxe(page, 'with a refused value shown');
      // The two Stops by names of their own, and the note's box as tall as a target.
      assert.equal(await page.getByRole('button', { name: 'Stop recording' }).count(), 1);
      assert.equal(await page.getByRole('button', { name: 'Stop the ramp' }).count(), 1);
      const note = await page.locator('#mark-note').boundingBox();
      assert.ok(note.height >= MIN_TARGET_PX, `the note's box is ${note.height} px tall`);
      assert.equal(await page.locator('#mark-note').evaluate((box) => getComputedStyle(box).backgroundColor),
        'rgb(27, 31, 36)');
    }));
}

// The layout shifts of a load, as the browser reports them, while the first
// /state is held back until the page has been drawn without it: the face
// has its size from the page itself.
for (const { options, name } of PAGES.slice(0, 2)) {
  test(`${name}: the page does not move as it loads`, { timeout: 60000 }, async (t) => {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await withPage(options, async (page) => {
      await page.waitForFunction(() => document.querySelectorAll('#timeline tr').length > 0);
      await page.evaluate(() => new Promise((resolve) => { requestAnimationFrame(() => requestAnimationFrame(resolve)); }));
      const shift = await page.evaluate(() => window.layoutShift);
      t.diagnostic(`cumulative layout shift of the load: ${shift.toFixed(4)}`);
      assert.ok(shift < MAX_LAYOUT_SHIFT, `cumulative layout shift ${shift}`);
    }, {
      beforeGoto: async (page) => {
        await page.addInitScript(() => {
          window.layoutShift = 0;
          new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.layoutShift += entry.value;
          }).observe({ type: 'layout-shift', buffered: true });
        });
        let first = true;
        await page.route('**/state', async (route) => {
          if (!first) return route.continue();
          first = false;
          await held;
          return route.continue();
        });
        page.once('load', () => {
          page.evaluate(() => new Promise((resolve) => {
            requestAnimationFrame(() => requestAnimationFrame(resolve));
          })).then(release, release);
        });
      },
    });
  });
}

// Zoomed to the radio, a window's every control is at least 24 CSS px
// wide and high, and still turns from the keyboard and with the mouse.
for (const { options, name } of PAGES.slice(1)) {
  test(`${name}: zoomed to the radio, every control is at least ${MIN_TARGET_PX} CSS px`, { timeout: 60000 },
    () => withPage(options, async (page) => {
      const zoom = page.getByRole('button', { name: 'Zoom to the radio' });
      await zoom.click();
      assert.equal(await zoom.getAttribute('aria-pressed'), 'true');
      const sizes = await page.$$eval('.face-control', (controls) => controls.map((control) => {
        const box = control.getBoundingClientRect();
        return { id: control.id, width: box.width, height: box.height };
      }));
      assert.equal(sizes.length, 5);
      for (const size of sizes) {
        assert.ok(size.width >= MIN_TARGET_PX && size.height >= MIN_TARGET_PX,
          `${size.id} is ${size.width.toFixed(1)} x ${size.height.toFixed(1)} px`);
      }
      // The power knob with the mouse where it is now shown: a drag up.
      const knob = await page.locator('#control-power').boundingBox();
      await page.mouse.move(knob.x + knob.width / 2, knob.y + knob.height / 2);
      await page.mouse.down();
      await page.mouse.move(knob.x + knob.width / 2, knob.y + knob.height / 2 - 2 * knob.height, { steps: 8 });
      await page.mouse.up();
      await page.waitForFunction(() => document.getElementById('power').textContent.startsWith('on'));
      await page.focus('#control-selector');
      const channel = Number(await text(page, 'channel'));
      await page.keyboard.press(channel === 4 ? 'ArrowLeft' : 'ArrowRight');
      await waitForText(page, 'channel', String(channel === 4 ? 3 : channel + 1));
      await zoom.click();
      assert.equal(await zoom.getAttribute('aria-pressed'), 'false');

      // In a window 420 px wide the zoomed radio fits, its controls still 24 px or more.
      await page.setViewportSize({ width: NARROW_PX, height: 900 });
      await zoom.click();
      const narrow = await page.evaluate(() => {
        const card = document.querySelector('.face-card');
        const padding = getComputedStyle(card);
        return {
          page: document.documentElement.scrollWidth,
          frame: document.querySelector('.face-frame').getBoundingClientRect().width,
          room: card.clientWidth - parseFloat(padding.paddingLeft) - parseFloat(padding.paddingRight),
          smallest: Math.min(...[...document.querySelectorAll('.face-control')].map((control) => {
            const box = control.getBoundingClientRect();
            return Math.min(box.width, box.height);
          })),
        };
      });
      assert.ok(narrow.page <= NARROW_PX, `the page is ${narrow.page} px wide`);
      assert.ok(narrow.frame <= narrow.room + 0.5, `the zoomed radio is ${narrow.frame} px wide in ${narrow.room} px`);
      assert.ok(narrow.smallest >= MIN_TARGET_PX, `the smallest control is ${narrow.smallest.toFixed(1)} px`);
    }, { viewport: { width: 1200, height: 900 } }));
}

// While a ramp moves the speed, a state comes every cycle and the rows'
// counts grow: the table keeps each row's element and adds or removes none
// while no row comes or goes.
test('during a ramp the key-event table keeps its rows and redraws only what changed', { timeout: 60000 },
  () => withPage([], async (page) => {
    await page.fill('#ramp-number', '1');
    await page.press('#ramp-number', 'Enter');
    await page.waitForFunction(() => state.slats.ramp === 1);
    const seen = await page.evaluate(() => new Promise((resolve) => {
      const body = document.getElementById('timeline');
      const rows = [...body.rows];
      const counts = rows.map((row) => row.cells[3].textContent);
      let added = 0;
      let removed = 0;
      const observer = new MutationObserver((records) => {
        for (const record of records) {
          if (record.target !== body) continue;
          added += record.addedNodes.length;
          removed += record.removedNodes.length;
        }
      });
      observer.observe(body, { childList: true, subtree: true, characterData: true });
      const versionAt = Number(document.body.dataset.version);
      // Watched until five states have come and the rows' counts have grown.
      const watch = () => {
        const versions = Number(document.body.dataset.version) - versionAt;
        const countsMoved = rows.some((row, index) => row.cells[3].textContent !== counts[index]);
        if (versions < 5 || !countsMoved) {
          requestAnimationFrame(watch);
          return;
        }
        observer.disconnect();
        resolve({
          kept: rows.every((row) => row.isConnected), rowsBefore: rows.length, rowsAfter: body.rows.length,
          added, removed, versions, countsMoved,
        });
      };
      requestAnimationFrame(watch);
    }));
    assert.ok(seen.versions >= 5, `${seen.versions} versions of the ramp watched`);
    assert.ok(seen.countsMoved, 'the rows\' counts grew');
    if (seen.rowsAfter === seen.rowsBefore) {
      assert.equal(seen.kept, true, 'every row keeps its element');
      assert.deepEqual([seen.added, seen.removed], [0, 0], 'rows added and removed');
    }
  }, { cycleSpeed: '1' }));

// A state comes every cycle of a ramp, and most of what the page shows keeps its value: every write
// the page makes meanwhile (an attribute, a text, a node's children) changes what was there, and
// the states the page hands the other tabs are the JSON text it read, not objects to be copied.
test('during a ramp the page writes only what changed and hands the other tabs the states\' text',
  { timeout: 60000 }, () => withPage([], async (page) => {
    await page.fill('#ramp-number', '10');
    await page.press('#ramp-number', 'Enter');
    await page.waitForFunction(() => state.slats.ramp === 10);
    const versionAt = await page.evaluate(() => {
      const where = (node) => {
        const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
        const holder = element.parentElement?.closest('[id]');
        return element.id || (holder ? `${element.tagName.toLowerCase()} in ${holder.id}` : element.tagName.toLowerCase());
      };
      const text = (nodes) => [...nodes].map((node) => node.textContent).join('');
      const last = new Map();  // by node and attribute: the latest write, its value still to come
      window.writes = [];
      window.handed = [];
      window.writeObserver = new MutationObserver((records) => {
        for (const record of records) {
          if (record.type === 'childList') {
            writes.push({ at: where(record.target), was: text(record.removedNodes), now: text(record.addedNodes) });
            continue;
          }
          const node = last.get(record.target) ?? new Map();
          last.set(record.target, node);
          const name = record.attributeName ?? '#text';
          if (node.has(name)) node.get(name).now = record.oldValue;
          const write = { at: `${where(record.target)} ${name}`, was: record.oldValue, now: undefined };
          node.set(name, write);
          writes.push(write);
        }
        for (const [target, node] of last) {
          for (const [name, write] of node) write.now = name === '#text' ? target.data : target.getAttribute(name);
        }
        last.clear();
      });
      writeObserver.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true,
        attributeOldValue: true, characterDataOldValue: true });
      new BroadcastChannel('tavelo-live-panel').onmessage = (event) => {
        if ('state' in event.data) handed.push(typeof event.data.state);
      };
      return Number(document.body.dataset.version);
    });
    await page.waitForFunction((from) => Number(document.body.dataset.version) >= from + 20, versionAt);
    const { writes, handed } = await page.evaluate(() => {
      writeObserver.takeRecords();
      writeObserver.disconnect();
      return { writes, handed };
    });
    assert.ok(writes.some((write) => write.at === 'speed-trend'), 'the speed Becs saw is written');
    assert.ok(writes.some((write) => write.at === 'body data-version'), 'the version is written');
    assert.deepEqual(writes.filter((write) => write.was === write.now), [], 'writes that changed nothing');
    assert.ok(handed.length >= 10, `${handed.length} states handed to the other tabs`);
    assert.deepEqual([...new Set(handed)], ['string'], 'what the states are handed as');
  }, { cycleSpeed: '1' }));

// While a ramp changes the panel on every cycle, 18 times a second, the page shows the newest
// state at most every 100 ms, and the stream's tab hands the states to the other tabs as they come;
// once the panel settles, the page shows the server's last state.
test('during a ramp the page shows the newest state at most ten times a second', { timeout: 60000 },
  () => withPage([], async (page) => {
    await page.fill('#ramp-number', '10');
    await page.press('#ramp-number', 'Enter');
    await page.waitForFunction(() => state.slats.ramp === 10);
    await page.evaluate(() => {
      window.shows = [];
      window.handedCount = 0;
      new MutationObserver(() => shows.push({ at: performance.now(), version: Number(document.body.dataset.version) }))
        .observe(document.body, { attributes: true, attributeFilter: ['data-version'] });
      new BroadcastChannel('tavelo-live-panel').onmessage = (event) => { if (event.data.state) handedCount += 1; };
    });
    await page.waitForFunction(() => shows.length >= 12);
    const { shows, handed } = await page.evaluate(() => ({ shows: window.shows, handed: window.handedCount }));
    const apart = shows.slice(1).map((show, index) => show.at - shows[index].at);
    assert.ok(Math.min(...apart) >= 95, `states shown ${apart.map((ms) => ms.toFixed(0)).join(', ')} ms apart`);
    const versions = shows.at(-1).version - shows[0].version;
    assert.ok(versions > shows.length, `${versions} versions came while ${shows.length} states were shown`);
    assert.ok(handed > shows.length, `${handed} states handed to the other tabs while ${shows.length} were shown`);

    await page.fill('#ramp-number', '0');
    await page.press('#ramp-number', 'Enter');
    await page.waitForFunction(async () => {
      const server = await (await fetch('/state', { cache: 'no-store' })).json();
      return server.slats.ramp === 0 && Number(document.body.dataset.version) === server.version;
    }, null, { polling: 200 });
  }, { cycleSpeed: '1' }));
