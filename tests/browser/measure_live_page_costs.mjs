// What the live page costs, for two builds side by side in one run:
//   node tests/browser/measure_live_page_costs.mjs BEFORE_PANELBENCH AFTER_PANELBENCH [ROUNDS]
// For each build, in turn and ROUNDS times (3 unless given): the renderer's
// main-thread time (Chromium's TaskDuration, from the DevTools protocol's
// Performance.getMetrics) over a ramp of RAMP_SECONDS, as a share of one
// core, with the key-event table as it is on a fresh page, after a little
// use and after a while, full (TABLES: each turn tunes the radio at position
// 0 and turns the selector to 1 and back, a new frequency each time); and
// the bytes an event stream brings over IDLE_SECONDS while nothing changes. Prints one line a measure and build, and the medians.
// CHROMIUM names the browser (/usr/bin/chromium by default).
import net from 'node:net';
import { rmSync } from 'node:fs';

import { launchChromium, startServer, stopServer, temporaryFolder, waitForLink } from './live_page_harness.mjs';

const RAMP_SECONDS = 10;
const RAMP_KT_PER_SECOND = '10';
const IDLE_SECONDS = 10;
const TABLES = { fresh: 0, used: 10, full: 100 };  // turns made before the ramp
// Face points inside the inner knob and the selector, and their drags (one
// past each threshold).
const INNER_KNOB = { x: 116, y: 138 };
const SELECTOR = { x: 42, y: 134 };
const KNOB_DRAG = 11;
const SELECTOR_DRAG = 16;
const builds = { before: process.argv[2], after: process.argv[3] };
const rounds = Number(process.argv[4] ?? 3);
if (!builds.before || !builds.after) {
  console.error('usage: measure_live_page_costs.mjs BEFORE_PANELBENCH AFTER_PANELBENCH [ROUNDS]');
  process.exit(2);
}

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// `panelbench serve` of the build at PANELBENCH, for the length of `run`.
async function withServer(program, run) {
  const server = await startServer(['--cycle-speed', '1'], { program });
  try {
    return await run(server);
  } finally {
    await stopServer(server.child, 'SIGINT');
  }
}

// The renderer's busy share of a core over a ramp, the page alone in its browser.
async function rampCost(program, turns) {
  return withServer(program, async (server) => {
    const userData = temporaryFolder('live-costs-');
    const context = await launchChromium(userData, { width: 1440, height: 1000 });
    try {
      const page = context.pages()[0] ?? await context.newPage();
      await page.goto(server.url);
      await waitForLink(page, 'live');
      await page.evaluate(async ([rows, inner, selector, knobDrag, selectorDrag]) => {
        if (!rows) return postForm('/variable', { name: 'airspeed', value: '20' });
        const turn = (at, dx) => Promise.all([
          postForm('/mouse', { action: 'press', x: at.x, y: at.y }),
          postForm('/mouse', { action: 'drag', x: at.x + Math.sign(dx), y: at.y }),
          postForm('/mouse', { action: 'drag', x: at.x + Math.sign(dx) + dx, y: at.y }),
          postForm('/mouse', { action: 'release', x: at.x + Math.sign(dx) + dx, y: at.y })]);
        await postForm('/mouse', { action: 'press', x: 57, y: 27 });  // the power knob on
        await postForm('/mouse', { action: 'drag', x: 57, y: 10 });
        await postForm('/mouse', { action: 'release', x: 57, y: 10 });
        for (let channel = 0; channel < 5; ++channel) await turn(selector, selectorDrag);  // down to 0
        for (let row = 0; row < rows; ++row) {
          await turn(inner, knobDrag);
          await turn(selector, -selectorDrag);
          await turn(selector, selectorDrag);
        }
        await postForm('/variable', { name: 'airspeed', value: '20' });
      }, [turns, INNER_KNOB, SELECTOR, KNOB_DRAG, SELECTOR_DRAG]);
      await sleep(1000);
      const rows = await page.evaluate(() => document.querySelectorAll('#timeline tr').length);
      const session = await context.newCDPSession(page);
      await session.send('Performance.enable', { timeDomain: 'threadTicks' });
      const busy = async () => (await session.send('Performance.getMetrics')).metrics
        .find((metric) => metric.name === 'TaskDuration').value;
      const before = await busy();
      const started = performance.now();
      await page.evaluate((rate) => postForm('/ramp', { rate }), RAMP_KT_PER_SECOND);
      await sleep(RAMP_SECONDS * 1000);
      const share = (await busy() - before) / ((performance.now() - started) / 1000);
      await page.evaluate(() => postForm('/ramp', { rate: '0' }));
      return { share, rows };
    } finally {
      await context.close();
      rmSync(userData, { recursive: true, force: true });
    }
  });
}

// The bytes an event stream brings while nothing changes, after its first bare version (a
// heartbeat, or the first event of a stream that sends versions alone).
async function idleBytes(program) {
  return withServer(program, (server) => new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1');
    let received = 0;
    let counting = false;
    socket.on('connect', () => socket.write(`GET /events HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n\r\n`));
    socket.on('data', (data) => {
      if (counting) received += data.length;
      else if (/data: \d+\n\n/.test(data.toString())) {  // a bare version: the panel has settled
        counting = true;
        setTimeout(() => { socket.destroy(); resolve(received); }, IDLE_SECONDS * 1000);
      }
    });
    socket.on('error', reject);
  }));
}

const results = {};
for (const name of ['before', 'after']) {
  results[name] = { rows: {}, idle: [] };
  for (const table of Object.keys(TABLES)) results[name][table] = [];
}
for (let round = 1; round <= rounds; ++round) {
  for (const name of ['before', 'after']) {
    const result = results[name];
    for (const [table, turns] of Object.entries(TABLES)) {
      const ramp = await rampCost(builds[name], turns);
      result[table].push(ramp.share);
      result.rows[table] = ramp.rows;
      console.log(`round ${round}, ${name}: renderer ${(100 * ramp.share).toFixed(1)}% of a core over a ` +
        `${RAMP_SECONDS} s ramp with ${ramp.rows} key-event rows`);
    }
    const idle = await idleBytes(builds[name]);
    result.idle.push(idle);
    console.log(`round ${round}, ${name}: ${idle} bytes on an idle event stream in ${IDLE_SECONDS} s`);
  }
}
const percent = (shares) => `${(100 * median(shares)).toFixed(1)}%`;
for (const name of ['before', 'after']) {
  const result = results[name];
  const ramps = Object.keys(TABLES).map((table) => `${percent(result[table])} with ${result.rows[table]} rows`);
  console.log(`${name}: median share of a core during the ramp ${ramps.join(', ')}; ${median(result.idle)} bytes ` +
    `in ${IDLE_SECONDS} s idle (${(median(result.idle) / IDLE_SECONDS).toFixed(0)} B/s)`);
}
