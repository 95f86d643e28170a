// Recording on the live page, in the system Chromium: Record, then
// drags on the power knob, the selector and both frequency knobs, a store,
// a climb and a descent on the ramp, a power cycle and two marks, then
// Stop, which downloads recorded.scenario. `panelbench run` must replay
// the file, pass its expectations and send the key events the page listed
// for the recording: the same rows, from the same gauges, at the same times
// from Record.
// Needs PANELBENCH (the bench program) and CHROMIUM (the browser) in the
// environment; the build's test registration sets both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import path from 'node:path';

import {
  INNER_KNOB, OUTER_KNOB, PANELBENCH, POWER_KNOB, STORE_BUTTON, launchChromium, onFace,
  openPage, startServer, stopServer, temporaryFolder, waitForLink,
} from './live_page_harness.mjs';

// The update cycles run ten times as often as the simulator's; the panel's
// clock counts them as ever, so the file replays the same.
const CYCLE_SPEED = '10';
const RAMP_KT_PER_SECOND = '25';
const CONDITION_TIMEOUT_MS = 20000;
const POLL_MS = 20;
const SLATS_TIMEOUT_MS = 8000;

// The key events as the page folds them: a row per gauge and event, an
// event with the value of that row counting on it, a new value a new row.
function foldRows(events) {
  const rows = [];
  for (const event of events) {
    const last = rows.findLast((row) => row.gauge === event.gauge && row.name === event.name);
    if (last && last.value === event.value) continue;
    rows.push(event);
  }
  return rows;
}

// The replay's key events from its events.csv, times in ms from the start.
function replayedEvents(eventsCsv) {
  return eventsCsv.trim().split('\n').slice(1).map((line) => line.split(','))
    .filter((fields) => fields[3] === 'key')
    .map((fields) => ({ ms: Number(fields[0]), gauge: fields[2], name: fields[4], value: Number(fields[5]) }));
}

// The page's rows since Record, times in ms from Record.
function recordedRows(state) {
  const start = state.recording.started_ms;
  return state.timeline.filter((row) => row.first_ms >= start).reverse()
    .map((row) => ({ ms: row.first_ms - start, gauge: row.gauge, name: row.name, value: row.value }));
}

// The panel's time now, in ms since it opened: the last cycle's, as the
// rows sent on every cycle show it.
async function panelMs(page) {
  const state = await page.evaluate(async () => (await fetch('/state')).json());
  return Math.max(0, ...state.timeline.map((row) => row.last_ms));
}

// Waits until `holds` (run in the page, may be async) is true of the page.
async function waitUntil(page, holds, what, argument = null) {
  const deadline = Date.now() + CONDITION_TIMEOUT_MS;
  while (!(await page.evaluate(holds, argument))) {
    assert.ok(Date.now() < deadline, `the page never showed ${what}`);
    await new Promise((resolve) => { setTimeout(resolve, POLL_MS); });
  }
}

// Waits until `ms` of panel time have passed.
async function waitForPanelMs(page, ms) {
  const until = (await panelMs(page)) + ms;
  await waitUntil(page, async (end) => {
    const state = await (await fetch('/state')).json();
    return Math.max(0, ...state.timeline.map((row) => row.last_ms)) >= end;
  }, `the panel's time at ${until} ms`, until);
}

const showsFrequency = () => /^1\d\d\.\d\d$/.test(document.getElementById('display').textContent) &&
  document.getElementById('display').textContent !== '188.88';

// The time of the file's last line: the Stop.
function stopTime(scenario) {
  const lines = scenario.trim().split('\n');
  return Number(lines[lines.length - 1].split(/\s+/)[0]);
}

test('what is recorded on the page replays with the same key events', { timeout: 90000 }, async () => {
  const work = temporaryFolder('live-recording-');
  const server = await startServer(['--cycle-speed', CYCLE_SPEED]);
  const context = await launchChromium(path.join(work, 'chromium'), { width: 1280, height: 900 });
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(server.url);
    await waitForLink(page, 'live');
    await page.waitForFunction(() => document.getElementById('face').naturalWidth > 0);
    const { text, waitForText, drag, turnSelectorTo } = onFace(page);
    const click = async (point) => {
      await drag(point, 0, 0, 1);
    };

    await page.click('#record');
    await page.waitForFunction(() => document.body.dataset.recording === 'on');

    // Power on, and the display test to its end.
    await drag(POWER_KNOB, 0, -22, 11);
    await page.waitForFunction(() => document.getElementById('power').textContent !== 'off');
    await page.waitForFunction(showsFrequency);
    // Tune at 0, turn to 1 (capturing what was tuned), store, mark.
    await turnSelectorTo(0);
    await drag(OUTER_KNOB, 14, 0, 7);
    await drag(INNER_KNOB, -14, 0, 7);
    await turnSelectorTo(1);
    await click(STORE_BUTTON);
    // While recording, the key-event rows since Record show their time from it.
    await waitUntil(page, async () => {
      const now = await (await fetch('/state')).json();
      const newest = now.timeline[0];
      const cell = document.querySelector('#timeline tr td');
      return newest.first_ms > now.recording.started_ms + 1000 && cell !== null &&
        cell.textContent.startsWith(`${((newest.first_ms - now.recording.started_ms) / 1000).toFixed(3)}`);
    }, 'the newest key event at its time from Record');
    await page.fill('#mark-note', 'tuned at 0 # then stored in 1');
    await page.click('#mark');
    await waitForText('recording-state', 'recording · 1 mark');

    // The climb retracts the slats, the descent brings them out.
    await page.fill('#ramp-number', RAMP_KT_PER_SECOND);
    await page.press('#ramp-number', 'Enter');
    await waitForText('slat-state', 'Retracted', SLATS_TIMEOUT_MS);
    await page.fill('#ramp-number', `-${RAMP_KT_PER_SECOND}`);
    await page.press('#ramp-number', 'Enter');
    await waitForText('slat-state', 'Deployed', SLATS_TIMEOUT_MS);
    await page.click('#ramp-stop');

    // A power cycle: off, and on again into a new display test.
    await drag(POWER_KNOB, 0, 24, 12);
    await waitForText('power', 'off');
    await drag(POWER_KNOB, 0, -22, 11);
    await page.waitForFunction(() => document.getElementById('power').textContent !== 'off');
    await waitForPanelMs(page, 1200);
    await page.click('#mark');
    await waitForText('recording-state', 'recording · 2 marks');
    await waitForPanelMs(page, 300);

    const download = page.waitForEvent('download');
    await page.click('#stop-recording');
    const file = await download;
    assert.equal(file.suggestedFilename(), 'recorded.scenario');
    const scenarioPath = path.join(work, 'recorded.scenario');
    await file.saveAs(scenarioPath);
    await page.waitForFunction(() => document.body.dataset.recording === 'off');
    const state = await page.evaluate(async () => (await fetch('/state')).json());
    const scenario = readFileSync(scenarioPath, 'utf8');
    for (const part of ['# mark 1: tuned at 0 # then stored in 1', '# power', '# selector', '# outer', '# inner', '# store', 'ramp AIRSPEED 300 ',
      'ramp AIRSPEED 0 ', '# mark 2', '# Stop', 'expect memory 1 1'])
      assert.ok(scenario.includes(part), `the file has ${part}:\n${scenario}`);

    const out = path.join(work, 'replay');
    const replay = spawnSync(PANELBENCH, ['run', scenarioPath, '--out', out, '--quiet'], { encoding: 'utf8' });
    assert.equal(replay.status, 0, `the replay passes:\n${replay.stdout}${replay.stderr}\n${scenario}`);

    const stop = stopTime(scenario);
    const live = recordedRows(state).filter((row) => row.ms < stop);
    const replayed = foldRows(replayedEvents(readFileSync(path.join(out, 'events.csv'), 'utf8')));
    assert.ok(live.length > 10, `the page sent events: ${JSON.stringify(live)}`);
    assert.ok(live.some((row) => row.name === 'KEY_COM_RADIO_WHOLE_INC'), 'the outer knob tuned');
    assert.ok(live.some((row) => row.gauge === 'Becs' && row.name === 'KEY_SPOILERS_SET' && row.value === 0),
      'the slats retracted');
    assert.deepEqual(replayed, live, `the replay sends what the page listed\n${scenario}`);
  } finally {
    await context.close();
    assert.equal(await stopServer(server.child, 'SIGTERM'), 0);
    rmSync(work, { recursive: true, force: true });
  }
});

// The rows from before Record are set apart below a line, in the panel's
// time; those since Record show their time from it, while the recording is
// under way and after its Stop, until the next Record.
test('the rows from before Record are set apart, and keep their times from Record after Stop', { timeout: 60000 }, async () => {
  const work = temporaryFolder('live-recording-rows-');
  const server = await startServer(['--cycle-speed', CYCLE_SPEED]);
  const context = await launchChromium(path.join(work, 'chromium'), { width: 1280, height: 900 });
  try {
    const page = await openPage(context, server.url);
    const { drag } = onFace(page);
    await drag(POWER_KNOB, 0, -22, 11);  // rows before Record
    await page.waitForFunction(() => document.getElementById('power').textContent !== 'off');
    assert.equal(await page.locator('#timeline tr.record-line').count(), 0, 'no line before any Record');

    await page.click('#record');
    await page.waitForFunction(() => document.body.dataset.recording === 'on');
    await drag(POWER_KNOB, 0, -22, 11);
    await page.waitForFunction(() => document.getElementById('power').textContent !== 'off');
    await waitForPanelMs(page, 300);
    const download = page.waitForEvent('download');
    await page.click('#stop-recording');
    await download;
    await page.waitForFunction(() => document.body.dataset.recording === 'off');
    await waitForPanelMs(page, 300);

    const shown = await page.evaluate(async () => {
      const now = await (await fetch('/state')).json();
      const rows = [...document.querySelectorAll('#timeline tr')];
      const line = rows.findIndex((row) => row.classList.contains('record-line'));
      const timeOf = (row) => `${((row.first_ms - now.recording.started_ms) / 1000).toFixed(3)}`;
      const since = now.timeline.filter((row) => row.first_ms >= now.recording.started_ms);
      return {
        lines: rows.filter((row) => row.classList.contains('record-line')).length,
        above: rows.slice(0, line).map((row) => row.cells[0].textContent),
        aboveApart: rows.slice(0, line).some((row) => row.classList.contains('before-record')),
        below: rows.slice(line + 1).length,
        belowApart: rows.slice(line + 1).every((row) => row.classList.contains('before-record')),
        sinceRecord: since.map((row) => timeOf(row)),
      };
    });
    assert.equal(shown.lines, 1, 'one line between the rows since Record and those before it');
    assert.ok(shown.below > 0 && shown.belowApart, `the rows below the line are set apart: ${JSON.stringify(shown)}`);
    assert.ok(!shown.aboveApart, `the rows above it are not: ${JSON.stringify(shown)}`);
    assert.deepEqual(shown.above.map((text) => text.split(/[– ]/)[0]), shown.sinceRecord,
      'after Stop the rows since Record keep their times from it');
  } finally {
    await context.close();
    assert.equal(await stopServer(server.child, 'SIGTERM'), 0);
    rmSync(work, { recursive: true, force: true });
  }
});
