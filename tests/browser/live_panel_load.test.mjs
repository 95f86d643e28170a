// The live page under load, on 127.0.0.1: twenty pages, each in a browser
// context of its own (so twenty event streams), stay live while a hundred
// slow clients connect (half send nothing, half send half a request), a
// burst of 1,000 posts comes over ten connections, and a probe asks for
// /state on a fresh connection every 50 ms, each answer due within a second.
// A page on a rebound name is refused, and a page past the stream cap says
// so and polls. Then, on a server of its own, what clients that misbehave
// must not do: double Host and Origin headers, streams never read or
// half-closed, a flood past the connection cap, a request that stalls, and
// memory that grows load after load. The figures are printed as the tests'
// diagnostics.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';

import { launchBrowser, startServer, stopServer, waitForLink } from './live_page_harness.mjs';

const PAGES = 20;
const SLOW_CLIENTS = 100;
const POSTS = 1000;
const POST_CONNECTIONS = 10;
const PROBE_EVERY_MS = 50;
const PROBE_LIMIT_MS = 1000;
const MAX_EVENT_STREAMS = 24;  // the server's cap
// The server's timeouts, set short so that the test sees them pass.
const IDLE_TIMEOUT_MS = 1000;
const REQUEST_TIMEOUT_MS = 300;
const STREAM_WRITE_TIMEOUT_MS = 300;
const TIMEOUT_OPTIONS = ['--idle-timeout', String(IDLE_TIMEOUT_MS), '--request-timeout', String(REQUEST_TIMEOUT_MS),
  '--stream-write-timeout', String(STREAM_WRITE_TIMEOUT_MS)];
const HALF_REQUEST_REFUSED_MS = REQUEST_TIMEOUT_MS + 500;  // a stalled request gets 408 at its time limit
const SILENT_CLOSED_MS = IDLE_TIMEOUT_MS + 2000;  // an idle connection is closed at the idle timeout
const POLL_MS = 50;  // how often a condition waited for is looked at
const LAST_AIRSPEED = '123';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One request; resolves with { status, body, ms }, status 0 when it failed
// or took longer than `timeoutMs`.
function request(port, { method = 'GET', path = '/state', headers = {}, body = '', agent = false,
  timeoutMs = 5000 } = {}) {
  const started = performance.now();
  return new Promise((resolve) => {
    const finish = (status, text) => resolve({ status, body: text, ms: performance.now() - started });
    const sent = http.request({ host: '127.0.0.1', port, method, path, headers, agent }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => finish(response.statusCode, text));
    });
    sent.setTimeout(timeoutMs, () => { sent.destroy(); finish(0, 'timed out'); });
    sent.on('error', (error) => finish(0, error.message));
    sent.end(body);
  });
}

// /state on a fresh connection every PROBE_EVERY_MS until stopped.
function startProbe(port) {
  const answers = [];
  let running = true;
  const done = (async () => {
    while (running) {
      answers.push(await request(port, { timeoutMs: PROBE_LIMIT_MS }));
      await sleep(PROBE_EVERY_MS);
    }
  })();
  return { answers, stop: async () => { running = false; await done; } };
}

// Sockets that open and send nothing, or half a request; each notes what
// came back and when the server closed it.
function openSlowClients(port, count) {
  return Promise.all(Array.from({ length: count }, (_, index) => new Promise((resolve) => {
    const client = { half: index % 2 === 1, received: '', closedAfterMs: null };
    const socket = net.connect(port, '127.0.0.1', () => {
      const openedAt = performance.now();
      if (client.half) socket.write(`GET /state HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nAcc`);
      socket.on('data', (data) => { client.received += data; });
      socket.on('close', () => { client.closedAfterMs = performance.now() - openedAt; });
      resolve(client);
    });
    socket.on('error', () => {});
    client.socket = socket;
  })));
}

// POSTS posts of the airspeed over POST_CONNECTIONS kept-alive connections.
async function postBurst(port) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: POST_CONNECTIONS });
  const started = performance.now();
  const statuses = {};
  await Promise.all(Array.from({ length: POST_CONNECTIONS }, async (_, connection) => {
    for (let i = connection; i < POSTS; i += POST_CONNECTIONS) {
      const body = `name=airspeed&value=${i % 300}`;
      const answer = await request(port, {
        method: 'POST', path: '/variable', agent, body,
        headers: { 'Content-Type': 'application/x-www-form-urlencoded', 'Content-Length': body.length },
      });
      statuses[answer.status] = (statuses[answer.status] ?? 0) + 1;
    }
  }));
  agent.destroy();
  return { statuses, ms: performance.now() - started };
}

// Event streams opened by hand until the server holds `count` more.
function openStreams(port, count) {
  return Promise.all(Array.from({ length: count }, () => new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () =>
      socket.write(`GET /events HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`));
    let received = '';
    socket.on('data', (data) => {
      received += data;
      if (received.includes('\r\n')) {
        if (received.startsWith('HTTP/1.1 200')) resolve(socket);
        else reject(new Error(`stream refused: ${received}`));
      }
    });
    socket.on('error', reject);
  })));
}

// From now on, every link status the page shows.
function recordLinkStatuses(page) {
  return page.evaluate(() => {
    window.linkStatusesSeen = [document.body.dataset.link];
    new MutationObserver(() => window.linkStatusesSeen.push(document.body.dataset.link))
      .observe(document.body, { attributes: true, attributeFilter: ['data-link'] });
  });
}

test('the live page under load', { timeout: 110000 }, async (t) => {
  const server = await startServer(TIMEOUT_OPTIONS);
  const browser = await launchBrowser();
  const streams = [];
  const slow = [];
  try {
    const pages = [];
    for (let i = 0; i < PAGES; ++i) {
      const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
      const page = await context.newPage();
      await page.goto(server.url);
      pages.push(page);
    }
    await Promise.all(pages.map((page) => waitForLink(page, 'live')));
    await Promise.all(pages.map(recordLinkStatuses));

    const probe = startProbe(server.port);
    slow.push(...await openSlowClients(server.port, SLOW_CLIENTS));
    const burst = await postBurst(server.port);
    const last = `name=airspeed&value=${LAST_AIRSPEED}`;
    assert.equal((await request(server.port, {
      method: 'POST', path: '/variable', body: last,
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    })).status, 204);
    const slowDealtWith = performance.now() + SILENT_CLOSED_MS;
    while (slow.some((client) => client.closedAfterMs === null) && performance.now() < slowDealtWith) {
      await sleep(POLL_MS);
    }
    await probe.stop();

    // The rebinding page: its own name, resolving here, and a matching Origin.
    const rebound = await request(server.port, {
      method: 'POST', path: '/mouse', body: 'action=press&x=57&y=27',
      headers: {
        Host: `evil.example:${server.port}`, Origin: `http://evil.example:${server.port}`,
        'Content-Type': 'application/x-www-form-urlencoded',
      },
    });

    // A page past the stream cap: 503, and it polls.
    streams.push(...await openStreams(server.port, MAX_EVENT_STREAMS - PAGES));
    const polling = await (await browser.newContext()).newPage();
    await polling.goto(server.url);
    await waitForLink(polling, 'polling');
    const pollingNote = await polling.locator('#connection-note').textContent();
    await polling.fill('#var-flaps-number', '700');
    await polling.press('#var-flaps-number', 'Enter');
    await polling.waitForFunction(() => document.getElementById('var-flaps').value === '700');

    const probeMs = probe.answers.map((answer) => answer.ms);
    const half = slow.filter((client) => client.half);
    const silent = slow.filter((client) => !client.half);
    t.diagnostic(`probe: ${probe.answers.length} /state requests, median ${median(probeMs).toFixed(1)} ms, ` +
      `slowest ${Math.max(...probeMs).toFixed(1)} ms, failed ${probe.answers.filter((a) => a.status !== 200).length}`);
    t.diagnostic(`burst: ${POSTS} posts over ${POST_CONNECTIONS} connections in ${burst.ms.toFixed(0)} ms ` +
      `(${(POSTS / (burst.ms / 1000)).toFixed(0)} a second), statuses ${JSON.stringify(burst.statuses)}`);
    t.diagnostic(`slow clients: ${half.filter((c) => c.received.startsWith('HTTP/1.1 408')).length} of ` +
      `${half.length} half requests got 408 after a median ${median(half.map((c) => c.closedAfterMs)).toFixed(0)} ms; ` +
      `${silent.filter((c) => c.closedAfterMs !== null).length} of ${silent.length} silent ones closed after a ` +
      `median ${median(silent.map((c) => c.closedAfterMs ?? Infinity)).toFixed(0)} ms`);
    t.diagnostic(`rebinding post: ${rebound.status} ${rebound.body.trim()}`);
    t.diagnostic(`page past the cap: ${pollingNote}`);

    assert.deepEqual(probe.answers.filter((answer) => answer.status !== 200), []);
    assert.ok(Math.max(...probeMs) < PROBE_LIMIT_MS);
    assert.deepEqual(burst.statuses, { 204: POSTS });
    for (const client of half) {
      assert.match(client.received, /^HTTP\/1\.1 408 /);
      assert.ok(client.closedAfterMs < HALF_REQUEST_REFUSED_MS, `closed after ${client.closedAfterMs} ms`);
    }
    for (const client of silent) {
      assert.equal(client.received, '');
      assert.notEqual(client.closedAfterMs, null, 'a silent client is closed in the end');
    }
    assert.equal(rebound.status, 421);
    assert.equal(rebound.body, `Host 'evil.example:${server.port}' is not this server; ` +
      `open http://127.0.0.1:${server.port}/\n`);
    assert.match(pollingNote, /^event stream refused \(503: the server keeps at most 24 event streams open/);
    // Every page stayed live through it all and shows the last post.
    for (const page of pages) {
      assert.deepEqual([...new Set(await page.evaluate(() => window.linkStatusesSeen))], ['live']);
      await page.waitForFunction((value) => document.getElementById('var-airspeed-number').value === value,
        LAST_AIRSPEED);
    }
  } finally {
    for (const socket of streams) socket.destroy();
    for (const client of slow) client.socket.destroy();
    await browser.close();
    assert.equal(await stopServer(server.child, 'SIGINT'), 0);
  }
});

const MAX_OPEN_CONNECTIONS = 256;  // the server's connection cap
const STREAM_RELEASE_MS = 30000;  // a stream not read fills its window, then waits out its write timeout
const FLOOD_ROUNDS = 8;
const CONNECTIONS_GONE_MS = 5000;  // connections whose clients have gone are closed by then
const FLOOD_CLIENTS = 400;  // each flood goes past the cap
const FLOOD_REQUESTS = 3;
const STALLS = 10;
const STALL_408_MS = REQUEST_TIMEOUT_MS;  // a stalled request's 408 comes within its time limit
const MEMORY_LOADS = 4;
// What the allocator keeps may differ by a megabyte from one load to the
// next; memory that grows with each load grows by more over three.
const MEMORY_GROWTH_KB = 2048;
// Not under AddressSanitizer, whose allocator holds freed memory back (the
// build's test registration says which).
const MEMORY_CHECKED = process.env.SERVER_MEMORY_CHECKED !== '0';
const LOAD_CLIENTS = 100;  // with the streams, fewer connections than the cap

// Bytes sent on a fresh connection: resolves with the status line's status
// (0 when nothing came), what came, whether the server closed, and when the
// first answer came and when the connection closed (ms after the send).
function rawExchange(port, bytes, { timeoutMs = 5000, pause = false, halfCloseAfter = '' } = {}) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    const exchange = { socket, received: '', closed: false, answeredMs: null, closedMs: null };
    let sentAt = 0;
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      const status = exchange.received.match(/^HTTP\/1\.1 (\d{3})/);
      exchange.status = status ? Number(status[1]) : 0;
      resolve(exchange);
    };
    const timer = setTimeout(finish, timeoutMs);
    socket.on('connect', () => {
      sentAt = performance.now();
      socket.write(bytes);
    });
    socket.on('data', (data) => {
      exchange.received += data;
      if (exchange.answeredMs === null) exchange.answeredMs = performance.now() - sentAt;
      if (halfCloseAfter && exchange.halfClosedAt === undefined && exchange.received.includes(halfCloseAfter)) {
        exchange.halfClosedAt = performance.now();
        socket.end();
      }
      if (pause) {
        socket.pause();
        finish();
      }
    });
    socket.on('close', () => {
      exchange.closed = true;
      exchange.closedMs = performance.now() - (exchange.halfClosedAt ?? sentAt);
      finish();
    });
    socket.on('error', (error) => { exchange.error = error.message; });
  });
}

// Waits until `holds` is true of the server's state.
async function waitForState(port, holds, withinMs = 5000) {
  const deadline = performance.now() + withinMs;
  while (!holds(JSON.parse((await request(port)).body))) {
    assert.ok(performance.now() < deadline, 'the state never held what was waited for');
    await sleep(POLL_MS);
  }
}

// The airspeed the server holds.
async function airspeed(port) {
  const state = JSON.parse((await request(port)).body);
  return state.slats.variables.find((variable) => variable.name === 'airspeed').value;
}

// A new page's event stream, asked for every POLL_MS until it is given or
// `withinMs` pass: the time it took, or null.
async function streamGivenWithin(port, withinMs) {
  const started = performance.now();
  while (performance.now() - started < withinMs) {
    const answer = await rawExchange(port, `GET /events HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`,
      { timeoutMs: 2000, pause: true });
    answer.socket.destroy();
    if (answer.status === 200) return performance.now() - started;
    await sleep(POLL_MS);
  }
  return null;
}

// The server process's resident memory (kB), threads and open descriptors.
function processFigures(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return {
    rssKb: Number(status.match(/^VmRSS:\s+(\d+)/m)[1]),
    threads: Number(status.match(/^Threads:\s+(\d+)/m)[1]),
    descriptors: readdirSync(`/proc/${pid}/fd`).length,
  };
}

// Waits until the server holds no more descriptors than `descriptors`:
// every connection whose client went is closed. False after CONNECTIONS_GONE_MS.
async function connectionsGone(pid, descriptors) {
  const deadline = performance.now() + CONNECTIONS_GONE_MS;
  while (processFigures(pid).descriptors > descriptors) {
    if (performance.now() > deadline) return false;
    await sleep(POLL_MS);
  }
  return true;
}

// One load: the power knob turned (the display blinks its test, so the
// face changes), event streams up to the cap, LOAD_CLIENTS clients at once
// asking for the state and the face on one connection each, a flood of
// clients on fresh connections and the burst of posts. The number of
// requests that failed, and how.
async function oneLoad(port, power, failedHow) {
  const mouse = (action, y) => request(port, {
    method: 'POST', path: '/mouse', body: `action=${action}&x=57&y=${y}`,
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
  });
  const turn = power === 'on' ? [27, 27, 16, 16] : [16, 16, 27, 27];
  let failed = 0;
  for (const [index, action] of ['press', 'drag', 'drag', 'release'].entries()) {
    failed += (await mouse(action, turn[index])).status === 204 ? 0 : 1;
  }
  const streams = await Promise.all(Array.from({ length: MAX_EVENT_STREAMS }, () => rawExchange(port,
    `GET /events HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`, { pause: true })));
  for (const stream of streams) stream.socket.resume();
  const agent = new http.Agent({ keepAlive: true, maxSockets: LOAD_CLIENTS });
  const answers = await Promise.all(Array.from({ length: LOAD_CLIENTS }, async () => {
    const statuses = [];
    for (const path of ['/state', '/face.png', '/state', '/face.png', '/']) {
      const answer = await request(port, { path, agent });
      if (answer.status !== 200) failedHow.add(`${path}: ${answer.status} ${answer.body.slice(0, 60)}`);
      statuses.push(answer.status);
    }
    const fresh = await rawExchange(port,
      `GET /state HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n\r\n`);
    if (fresh.status !== 200) failedHow.add(`fresh /state: ${fresh.status} ${fresh.error ?? ''}`);
    statuses.push(fresh.status);
    return statuses;
  }));
  agent.destroy();
  const burst = await postBurst(port);
  for (const stream of streams) stream.socket.destroy();
  return failed + answers.flat().filter((status) => status !== 200).length + (POSTS - (burst.statuses[204] ?? 0));
}

test('what misbehaving clients must not do', { timeout: 150000 }, async (t) => {
  const server = await startServer(TIMEOUT_OPTIONS);
  const held = [];
  try {
    const port = server.port;
    const atStart = processFigures(server.child.pid);

    // Two Host headers, the first this server's; two Origin headers, the
    // first the page's own.
    const before = await airspeed(port);
    const form = 'name=airspeed&value=222';
    const post = (headers) => rawExchange(port, `POST /variable HTTP/1.1\r\n${headers}` +
      `Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ${form.length}\r\n` +
      `Connection: close\r\n\r\n${form}`);
    const twoHosts = await post(`Host: 127.0.0.1:${port}\r\nHost: evil.example:${port}\r\n`);
    const twoOrigins = await post(`Host: 127.0.0.1:${port}\r\nOrigin: http://127.0.0.1:${port}\r\n` +
      `Origin: http://evil.example:${port}\r\n`);
    // A post taken after them shows once a cycle has passed: the refused
    // ones would show by then.
    const flapsTaken = await request(port, {
      method: 'POST', path: '/variable', body: 'name=flaps&value=625',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    });
    await waitForState(port, (state) => state.slats.variables.find((v) => v.name === 'flaps').value === 625);
    const after = await airspeed(port);
    t.diagnostic(`two Host headers: ${twoHosts.status}; two Origin headers: ${twoOrigins.status}; ` +
      `airspeed ${before} before, ${after} after`);

    // Streams whose clients never read: the server lets them go, and a new
    // page then gets a stream. Meanwhile, beside them, stalled requests
    // and then floods.
    const unreadDone = (async () => {
      const unread = await Promise.all(Array.from({ length: MAX_EVENT_STREAMS }, () => rawExchange(port,
        `GET /events HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`, { pause: true })));
      held.push(...unread.map((exchange) => exchange.socket));
      const opened = unread.filter((exchange) => exchange.status === 200).length;
      const releasedMs = await streamGivenWithin(port, STREAM_RELEASE_MS);
      for (const exchange of unread) exchange.socket.destroy();
      return { opened, releasedMs };
    })();

    // Requests that stall, all at once: the 408 within the time limit of
    // each first byte.
    const stalls = await Promise.all(Array.from({ length: STALLS }, () =>
      rawExchange(port, `GET /state HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nAcc`)));
    const stallMs = stalls.map((exchange) => exchange.answeredMs ?? Infinity);
    t.diagnostic(`${STALLS} stalled requests: ${stalls.filter((e) => e.status === 408).length} got 408, ` +
      `median ${median(stallMs).toFixed(1)} ms, slowest ${Math.max(...stallMs).toFixed(1)} ms after the first byte`);

    // Floods of reconnecting clients, more than the connection cap: each
    // sends a whole request on a fresh connection, reads the answer and
    // comes again.
    let unanswered = 0;
    let roundsUnanswered = 0;
    let refused = 0;
    const lostHow = new Set();
    for (let round = 0; round < FLOOD_ROUNDS; ++round) {
      const flood = (await Promise.all(Array.from({ length: FLOOD_CLIENTS }, async () => {
        const answers = [];
        for (let i = 0; i < FLOOD_REQUESTS; ++i) {
          answers.push(await rawExchange(port,
            `GET /state HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n\r\n`));
        }
        return answers;
      }))).flat();
      const lost = flood.filter((exchange) => exchange.status === 0).length;
      for (const exchange of flood.filter((e) => e.status === 0)) lostHow.add(exchange.error ?? 'no answer in time');
      unanswered += lost;
      roundsUnanswered += lost > 0 ? 1 : 0;
      refused += flood.filter((exchange) => exchange.status === 503).length;
    }
    t.diagnostic(`${FLOOD_ROUNDS} floods of ${FLOOD_CLIENTS} clients, ${FLOOD_REQUESTS} requests each ` +
      `(cap ${MAX_OPEN_CONNECTIONS} connections): ${unanswered} unanswered in ${roundsUnanswered} rounds, ` +
      `${refused} refused${lostHow.size ? ` (${[...lostHow].join(', ')})` : ''}`);

    const { opened: unreadOpened, releasedMs: unreadReleasedMs } = await unreadDone;
    const streamsGone = await connectionsGone(server.child.pid, atStart.descriptors);
    t.diagnostic(`${unreadOpened} streams never read: a new page's stream ` +
      (unreadReleasedMs === null ? `refused for ${STREAM_RELEASE_MS / 1000} s` :
        `given after ${(unreadReleasedMs / 1000).toFixed(1)} s`));

    // Streams whose clients half-close (they read on).
    const halfClosed = await Promise.all(Array.from({ length: MAX_EVENT_STREAMS }, () => rawExchange(port,
      `GET /events HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`, { halfCloseAfter: 'data: ', timeoutMs: 10000 })));
    const halfClosedReleasedMs = await streamGivenWithin(port, 5000);
    for (const exchange of halfClosed) exchange.socket.destroy();
    const halfClosedSlowest = Math.max(...halfClosed.map((exchange) => exchange.closedMs ?? Infinity));
    t.diagnostic(`${MAX_EVENT_STREAMS} streams half-closed by their clients: ` +
      `${halfClosed.filter((exchange) => exchange.status === 200).length} opened, ` +
      `${halfClosed.filter((exchange) => exchange.closed).length} closed by the server within 10 s ` +
      `(slowest ${halfClosedSlowest.toFixed(0)} ms after the half-close); a new page's stream ` +
      (halfClosedReleasedMs === null ? 'refused' : `given after ${halfClosedReleasedMs.toFixed(0)} ms`));

    // Memory and threads, load after load.
    const rss = [];
    let loadsClosed = true;
    let failed = 0;
    const failedHow = new Set();
    for (let load = 0; load < MEMORY_LOADS; ++load) {
      failed += await oneLoad(port, load % 2 ? 'off' : 'on', failedHow);
      loadsClosed = loadsClosed && await connectionsGone(server.child.pid, atStart.descriptors);
      rss.push(processFigures(server.child.pid).rssKb);
    }
    const afterLoads = processFigures(server.child.pid);
    const mb = (kb) => (kb / 1024).toFixed(1);
    t.diagnostic(`memory${MEMORY_CHECKED ? '' : ' (not checked: a sanitized build)'}: ${mb(atStart.rssKb)} MB at start, after each of ${MEMORY_LOADS} loads ` +
      `${rss.map(mb).join(', ')} MB (${failed} requests failed${failedHow.size ? `: ${[...failedHow].join('; ')}` : ''}); threads ${atStart.threads} at start, ` +
      `${afterLoads.threads} after`);

    assert.equal(twoHosts.status, 400, twoHosts.received);
    assert.equal(twoOrigins.status, 400, twoOrigins.received);
    assert.equal(flapsTaken.status, 204);
    assert.equal(after, before);
    assert.equal(unreadOpened, MAX_EVENT_STREAMS);
    assert.notEqual(unreadReleasedMs, null, 'streams never read are let go');
    assert.ok(streamsGone, 'the streams whose clients went are closed');
    assert.equal(halfClosed.filter((exchange) => exchange.status === 200 && exchange.closed).length,
      MAX_EVENT_STREAMS);
    assert.notEqual(halfClosedReleasedMs, null);
    assert.equal(unanswered, 0);
    assert.equal(refused, 0);
    assert.deepEqual(stalls.filter((exchange) => exchange.status !== 408), []);
    assert.ok(median(stallMs) < STALL_408_MS, `median 408 after ${median(stallMs)} ms`);
    assert.equal(failed, 0);
    assert.ok(loadsClosed, 'every connection of a load is closed after it');
    if (MEMORY_CHECKED) {
      assert.ok(Math.max(...rss) < 2 * atStart.rssKb, `${rss} kB after loads, ${atStart.rssKb} kB at start`);
      assert.ok(rss[MEMORY_LOADS - 1] - rss[0] < MEMORY_GROWTH_KB, `${rss} kB after loads`);
    }
  } finally {
    for (const socket of held) socket.destroy();
    assert.equal(await stopServer(server.child, 'SIGINT'), 0);
  }
});
