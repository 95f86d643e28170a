// The page's link to the server. The tabs of one browser share one event stream: the tab holding
// a Web Lock opens it, gets the state from it each time the state changes and hands it to the
// others over a BroadcastChannel; when that tab closes, the next one takes the lock. A refused
// stream (503) falls back to polling /state for a while; a browser context without locks always
// polls. Posts go one at a time, in order. The link tells the page what it is: "live",
// "polling", "stalled" (a post has had no answer for a second, or nothing has come for a while)
// or "server gone".
'use strict';

const LINK_STALL_MS = 1000;        // a post unanswered this long stalls the link
const LINK_QUIET_MS = 2500;        // the stream sends once a second: silence past this stalls it
const LINK_POLL_MS = 500;          // how often /state is asked while polling
const LINK_STREAM_RETRY_MS = 10000; // after a refused stream, how long to poll before trying again
const LINK_RECONNECT_MS = 1000;    // how often a gone server is tried again
const LINK_CHECK_MS = 250;         // how often the link's status is worked out
const LINK_SHOW_MS = 100;          // how often a state is shown at most
const LINK_CHANNEL = 'tavelo-live-panel';
const LINK_LEADER_LOCK = 'tavelo-live-panel-events';
const LINK_TEXTS = { gone: 'server gone', connecting: 'connecting…' };  // the others show their name

const link = {
  mode: 'connecting',  // 'connecting', 'live', 'polling' or 'gone', as the stream's tab has it
  note: '',            // why the mode is what it is
  lastDataAt: 0,       // when the last version or state came
  stateToShow: '',     // the newest state's text, shown or about to be
  shownAt: -Infinity,  // when a state was last shown
  showTimer: 0,        // the timer that shows the newest state, while one waits
  unanswered: [],      // when each post not yet answered was asked for, oldest first
  posts: Promise.resolve(),
  leading: false,      // this tab holds the stream
  channel: null,
  onState: () => {},
  onStatus: () => {},
  shownStatus: '',
};

const linkSleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the page shows of the link now: its name and why.
function linkStatus() {
  const now = performance.now();
  const seconds = (since) => ((now - since) / 1000).toFixed(1);
  if (link.mode === 'gone') return { name: 'gone', note: `${link.note}; trying again every second` };
  if (link.unanswered.length && now - link.unanswered[0] > LINK_STALL_MS) {
    return { name: 'stalled', note: `a post has had no answer for ${seconds(link.unanswered[0])} s` };
  }
  if (link.mode !== 'connecting' && now - link.lastDataAt > LINK_QUIET_MS) {
    return { name: 'stalled', note: `nothing from the server for ${seconds(link.lastDataAt)} s` };
  }
  return { name: link.mode, note: link.note };
}

function showLinkStatus() {
  const status = linkStatus();
  const key = `${status.name}|${status.note}`;
  if (key === link.shownStatus) return;
  link.shownStatus = key;
  link.onStatus({ ...status, text: LINK_TEXTS[status.name] ?? status.name });
}

// The link's mode and why; the stream's tab hands them to the others.
function setLinkMode(mode, note) {
  link.mode = mode;
  link.note = note;
  if (link.leading) link.channel.postMessage({ mode, note });
  showLinkStatus();
}

// A state from the server, as the JSON text it came in, handed to the other tabs at once and shown
// here at most every LINK_SHOW_MS, the newest each time: while the panel changes on every cycle
// (a ramp, a drag), a state shown is a frame the browser lays out and paints, and most of the
// page's time. The first state after a quiet spell is shown at once.
// The other tabs get the text, not the object: a message copies a string as one block, the
// state's objects (a key-event row each, up to 200) one by one, whether or not another tab is
// open.
function publishState(text) {
  link.lastDataAt = performance.now();
  if (link.leading) link.channel.postMessage({ mode: link.mode, note: link.note, state: text });
  link.stateToShow = text;
  if (link.showTimer) return;
  const wait = link.shownAt + LINK_SHOW_MS - performance.now();
  if (wait > 0) link.showTimer = setTimeout(showState, wait);
  else showState();
}

function showState() {
  link.showTimer = 0;
  link.shownAt = performance.now();
  link.onState(JSON.parse(link.stateToShow));
}

// A heartbeat of the stream: the server is there, and nothing has changed.
function publishHeartbeat() {
  link.lastDataAt = performance.now();
  if (link.leading) link.channel.postMessage({ mode: link.mode, note: link.note, heartbeat: true });
}

// Another tab's stream: its mode, its states and its heartbeats.
function followLeader({ mode, note, state, heartbeat }) {
  if (link.leading) return;
  if (state) publishState(state);
  if (heartbeat) publishHeartbeat();
  setLinkMode(mode, note);
}

// Fetches /state and publishes it; false when the server cannot be reached.
async function fetchState() {
  try {
    const response = await fetch('/state', { cache: 'no-store' });
    if (response.ok) publishState(await response.text());
    return true;
  } catch (error) {
    setLinkMode('gone', `no state: ${error.message}`);
    return false;
  }
}

// Reads the event stream until it ends: 'refused' when the server keeps no
// more streams open, 'lost' when it could not be opened or broke off.
async function followStream() {
  let response;
  try {
    response = await fetch('/events', { cache: 'no-store' });
  } catch (error) {
    setLinkMode('gone', `no connection: ${error.message}`);
    return 'lost';
  }
  if (response.status === 503) {
    const reason = (await response.text()).trim();
    setLinkMode('polling', `event stream refused (503: ${reason}); polling /state every ${LINK_POLL_MS} ms`);
    return 'refused';
  }
  if (!response.ok || !response.body) {
    setLinkMode('gone', `event stream refused (${response.status}: ${(await response.text()).trim()})`);
    return 'lost';
  }
  setLinkMode('live', '');
  const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
  let received = '';
  try {
    for (let read = await reader.read(); !read.done; read = await reader.read()) {
      const messages = (received + read.value).split('\n\n');
      received = messages.pop();  // the part of a message still to come
      // A state, or the bare version of a heartbeat; comments (padding) are skipped. Of the
      // states read at once only the newest is handed on and shown.
      const data = messages.filter((message) => message.startsWith('data: '));
      const newest = data.findLast((message) => message.startsWith('data: {'));
      if (newest) publishState(newest.slice('data: '.length));
      else if (data.length) publishHeartbeat();
    }
    setLinkMode('gone', 'the server ended the event stream');
  } catch (error) {
    setLinkMode('gone', `event stream lost: ${error.message}`);
  }
  return 'lost';
}

// Polls /state for `ms`, or until the server cannot be reached.
async function pollFor(ms) {
  const until = performance.now() + ms;
  while (performance.now() < until && await fetchState()) await linkSleep(LINK_POLL_MS);
}

async function waitForServer() {
  while (!await fetchState()) await linkSleep(LINK_RECONNECT_MS);
}

// The tab that holds the stream for the browser; runs as long as the tab.
async function leadLink() {
  link.leading = true;
  for (;;) {
    if (await followStream() === 'refused') await pollFor(LINK_STREAM_RETRY_MS);
    else await waitForServer();
  }
}

// Without Web Locks (a page that is not a secure context, served on an address that is not a
// loopback one) the tabs cannot share a stream, and a stream each would hold the few connections
// a browser keeps to one host: every tab polls instead.
async function pollAlways() {
  const note = `no shared event stream in this browser context; polling /state every ${LINK_POLL_MS} ms`;
  for (;;) {
    setLinkMode('polling', note);
    await pollFor(Infinity);
    await waitForServer();
  }
}

// Posts form fields once every earlier post has been answered; resolves with { ok, status,
// reason, body }, status 0 when it could not be sent; body is the answer's text when it is ok.
function postForm(path, fields) {
  const askedAt = performance.now();
  link.unanswered.push(askedAt);
  const body = new URLSearchParams(fields);  // sent form-encoded, and typed so by the browser
  const answered = link.posts.then(async () => {
    try {
      const response = await fetch(path, { method: 'POST', body });
      const text = await response.text();
      if (response.ok) return { ok: true, status: response.status, reason: '', body: text };
      return { ok: false, status: response.status, reason: text.trim(), body: '' };
    } catch (error) {
      return { ok: false, status: 0, reason: `not sent: ${error.message}` };
    } finally {
      link.unanswered.splice(link.unanswered.indexOf(askedAt), 1);
      showLinkStatus();
    }
  });
  link.posts = answered;
  return answered;
}

function startLink(onState, onStatus) {
  Object.assign(link, { onState, onStatus });
  setInterval(showLinkStatus, LINK_CHECK_MS);
  showLinkStatus();
  if (navigator.locks && typeof BroadcastChannel === 'function') {
    link.channel = new BroadcastChannel(LINK_CHANNEL);
    link.channel.onmessage = (event) => followLeader(event.data);
    navigator.locks.request(LINK_LEADER_LOCK, leadLink);
    fetchState();  // the first paint, before the stream's tab sends one
  } else {
    pollAlways();
  }
}
