// The live page under load, on 127.0.0.1: twenty pages, each in a browser
// context of its own (so twenty event streams), stay live while a hundred
// slow clients connect (half send nothing, half send half a request), a
// burst of 1,000 posts comes over ten connections, and a probe asks for
// /state on a fresh connection every 50 ms, each answer due within a second.
// A page on a rebound name is refused, and a page past the stream cap says
// so and polls. The figures are printed as the test's diagnostics.
import { test } from 'node:test';
import assert from 'node:assert/strict';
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
const HALF_REQUEST_REFUSED_MS = 1500;  // a stalled request gets 408 after one second
const SILENT_CLOSED_MS = 7000;  // an idle connection is closed after five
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
  const server = await startServer();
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
      await sleep(100);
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
