// The live panel page: shows the state the link (link.js) brings and posts the pointer's presses,
// drags and releases on the face, at face coordinates (or, on a window of a panel.cfg, at the
// window's, which the server maps onto the radio), through it.
'use strict';

const byId = (id) => document.getElementById(id);
const face = byId('face');

let state = null;
let pressed = false;
let lastDrag = null;

const showMessage = (text) => { byId('message').textContent = text; };

// Posts form fields; a refusal is shown. Resolves with the link's answer.
async function post(path, fields) {
  const answer = await postForm(path, fields);
  if (!answer.ok) showMessage(answer.status ? `${answer.status}: ${answer.reason}` : answer.reason);
  return answer;
}
const postMouse = (action, point) => post('/mouse', { action, x: point.x, y: point.y });

// The face pixel under the pointer, kept on the face while a drag goes on past its edge.
function facePoint(event) {
  const box = face.getBoundingClientRect();
  const { width, height } = state.face;
  const x = Math.floor(((event.clientX - box.left) * width) / box.width);
  const y = Math.floor(((event.clientY - box.top) * height) / box.height);
  const inside = x >= 0 && y >= 0 && x < width && y < height;
  return { x: Math.min(width - 1, Math.max(0, x)), y: Math.min(height - 1, Math.max(0, y)), inside };
}

// The area on top at the point, the last in the list that holds it: the radio's innermost, or a
// gauge's box drawn over the radio in a window, which takes the press there.
const areaAt = (point) => state.areas.findLast((area) => point.x >= area.x && point.x < area.x + area.width &&
  point.y >= area.y && point.y < area.y + area.height);

face.addEventListener('pointerdown', (event) => {
  if (!state || event.button !== 0) return;
  event.preventDefault();
  face.setPointerCapture(event.pointerId);
  pressed = true;
  lastDrag = facePoint(event);
  postMouse('press', lastDrag);
});

face.addEventListener('pointermove', (event) => {
  if (!state) return;
  const point = facePoint(event);
  if (!pressed) {
    face.style.cursor = point.inside && areaAt(point)?.hand ? 'pointer' : 'default';
  } else if (point.x !== lastDrag.x || point.y !== lastDrag.y) {
    lastDrag = point;
    postMouse('drag', point);
  }
});

function release(event) {
  if (!pressed) return;
  pressed = false;
  postMouse('release', facePoint(event));
}
face.addEventListener('pointerup', release);
face.addEventListener('pointercancel', release);

byId('reload').addEventListener('click', () => post('/reload', {}));

// The slat gauge's variables (built from the first state) and the airspeed ramp: a slider and a
// number box each. The slider holds the value the server took last, as near as its steps and range
// allow; a refused entry in the number box, or an empty one, goes back to the value in force. A
// change is posted once the posts before it are answered, with the latest value given meanwhile;
// while a post of a pair waits, the server's value does not overwrite it.
const pairs = new Map();  // by name: its inputs, `send`, the value to post, its posts queued and
                          // unanswered, the value in force

// Resolves with the answer to the post that carried `value`.
function postPair(pair, value) {
  pair.value = value;
  if (pair.queued) return pair.queued;
  pair.unanswered += 1;
  pair.queued = link.posts.then(async () => {
    pair.queued = null;
    const sent = pair.value;
    const answer = await pair.send(sent);
    pair.unanswered -= 1;
    // In force once taken: the state that shows it may have come while the post waited.
    if (answer.ok) pair.inForce = String(sent);
    return answer;
  });
  return pair.queued;
}

function pairInputs(name, slider, number, send) {
  const pair = { inputs: [slider, number], send, unanswered: 0, queued: null, inForce: number.value };
  pairs.set(name, pair);
  slider.addEventListener('input', () => {
    number.value = slider.value;
    postPair(pair, slider.value);
  });
  number.addEventListener('change', async () => {
    const entered = number.value;  // empty when the box holds no number
    if (entered !== '' && (await postPair(pair, entered)).ok) slider.value = entered;
    else number.value = pair.inForce;
  });
  return pair;
}

// A pair shows the server's value, but in an input the designer is in.
function showPair(name, value) {
  const pair = pairs.get(name);
  if (!pair || pair.unanswered) return;
  pair.inForce = String(value);
  for (const input of pair.inputs) if (document.activeElement !== input) input.value = value;
}

// A host value in the unit the page shows, to three decimals.
const shown = (variable, value) => Number((value / variable.per_unit).toFixed(3));

function buildVariables(variables) {
  for (const variable of variables) {
    const row = document.createElement('div');
    row.className = 'variable';
    row.innerHTML = `<label for="var-${variable.name}">${variable.label}</label>
      <div class="inputs"><input type="range" id="var-${variable.name}">
      <input type="number" id="var-${variable.name}-number"></div>`;
    // The airspeed goes before the ramp, which the page holds among the variables, the rest after.
    if (variable.name === 'airspeed') byId('ramp').closest('.variable').before(row);
    else byId('variables').append(row);
    // Shown in the variable's unit (g for the G force), posted in the host's.
    const [slider, number] = row.querySelectorAll('input');
    for (const input of [slider, number]) {
      for (const key of ['min', 'max', 'step', 'value']) input[key] = shown(variable, variable[key]);
    }
    pairInputs(variable.name, slider, number,
      (text) => post('/variable', { name: variable.name, value: String(Number(text) * variable.per_unit) }));
  }
}

// The airspeed ramp: the server moves the airspeed every cycle, so the
// speed rises or falls steadily; it stops at the end of the range.
const ramp = pairInputs('ramp', byId('ramp'), byId('ramp-number'), (rate) => post('/ramp', { rate }));
byId('ramp-stop').addEventListener('click', () => {
  for (const input of ramp.inputs) input.value = 0;
  postPair(ramp, 0);
});

const POWER_TEXTS = ['off', 'on', 'on, knob fully up'];
const SLATS_DEPLOYED = 16383;

function showRadio(radio) {
  byId('display').textContent = radio.display;
  byId('frequency').textContent = radio.frequency;
  byId('channel').textContent = radio.channel === null ? '—' : String(radio.channel);
  const channelNote = radio.channel === 0 ? 'free tuning' : 'memory';
  byId('channel-note').textContent = radio.channel === null ? 'turning' : channelNote;
  byId('power').textContent = radio.power === null ? '—' : POWER_TEXTS[radio.power];
}

// The file's memories, or the radio's built-in ones while there is no file.
function showMemories(memories, channel) {
  const fromFile = memories.channels.length > 0;
  const shown = fromFile ? memories.channels : memories.built_in;
  for (let index = 0; index < 4; ++index) {
    const cell = byId(`memory-${index + 1}`);
    const stored = shown[index];
    cell.textContent = stored === undefined ? '—' : (stored === null ? 'not a frequency' : stored);
    cell.classList.toggle('built-in', !fromFile);
    cell.parentElement.classList.toggle('selected', channel === index + 1);
  }
  showLostStores(memories);
  byId('memory-file').textContent = fromFile
    ? `Read from ${memories.file}`
    : `No file yet at ${memories.file}: the radio holds its built-in memories until a store.`;
  byId('memory-profile').textContent = memories.temporary
    ? `Profile ${memories.profile}: a temporary one, removed when the server stops (--profile DIR keeps the memories).`
    : `Profile ${memories.profile}.`;
}

// The latest store the memory file did not take, and why; hidden while every store was kept.
function showLostStores(memories) {
  const lost = byId('memory-lost');
  const latest = memories.not_kept[0];
  lost.hidden = latest === undefined;
  if (latest === undefined) return;
  const count = memories.not_kept_count;
  lost.textContent = `The memory file did not take the last store: ${latest.message}` +
    (count > 1 ? ` (${count} stores not kept since the server started)` : '');
}

// The slats as the spoiler handle shows them (out above 1, in below), the
// handle, and what Becs itself sent last.
const SLAT_STATES = { deployed: 'Deployed', retracted: 'Retracted', between: 'Between' };
function showSlats(slats) {
  const box = byId('slat-state');
  box.className = `slat-state ${slats.state}`;
  box.textContent = SLAT_STATES[slats.state];
  byId('spoiler-handle').textContent = String(slats.handle);
  byId('slat-position').textContent = slats.position === null ? 'nothing yet'
    : slats.position === SLATS_DEPLOYED ? `${slats.position} (deployed)`
    : slats.position === 0 ? '0 (retracted)' : String(slats.position);
  for (const variable of slats.variables) showPair(variable.name, shown(variable, variable.value));
  showPair('ramp', slats.ramp);
  showSpeeds(slats);
}

// The two speeds at the flap handle and G force now, and how Becs saw the
// speed on its last cycle: against the single-precision copy it kept.
const knots = (value) => (value === null ? '—' : value.toFixed(3));
function showSpeeds(slats) {
  byId('retract-speed').textContent = knots(slats.speeds.retract_kt);
  byId('deploy-speed').textContent = knots(slats.speeds.deploy_kt);
  const value = (name) => slats.variables.find((variable) => variable.name === name);
  const [flaps, gForce] = [value('flaps'), value('g_force')];
  byId('speeds-note').textContent = `At flap handle ${flaps.value} (${slats.speeds.band}) and ` +
    `${(gForce.value / gForce.per_unit).toFixed(2)} g.`;
  const trend = slats.trend;
  const airspeed = trend.airspeed === null ? '—' : String(Number(trend.airspeed.toFixed(6)));
  const kept = trend.kept === null ? '—' : String(trend.kept);  // every digit of the float
  byId('speed-trend').textContent =
    `${trend.rising ? 'rising' : 'steady or falling'}: ${airspeed} kt against the ${kept} kt it kept`;
}

// The key-event table: a row per event as the server folds them, of all gauges or of one.
const timelineGauge = byId('timeline-gauge');
timelineGauge.addEventListener('change', () => { if (state) showTimeline(state.timeline); });

function eventValue(row) {
  if (row.frequency) return `${row.frequency} (0x${row.value.toString(16).toUpperCase()})`;
  return String(row.value);
}

// Whether the row was first sent before the last Record; false while there has been none.
const beforeRecord = (row) => state.recording.recorded && row.first_ms < state.recording.started_ms;

// A folded row shows when it was first and last sent. Once there has been a Record, the rows sent
// since it count from it, the time the file gives them, during the recording and after its Stop
// until the next Record; the rows from before it count from the panel's start.
function sentAt(row) {
  const origin = state.recording.recorded && !beforeRecord(row) ? state.recording.started_ms : 0;
  const first = ((row.first_ms - origin) / 1000).toFixed(3);
  return row.repeats > 1 ? `${first}–${((row.last_ms - origin) / 1000).toFixed(3)} s` : `${first} s`;
}

// The line between the rows timed from Record (above, the newer) and those from before it.
function recordLine() {
  const line = document.createElement('tr');
  line.className = 'record-line';
  line.innerHTML = '<td colspan="4"></td>';
  line.cells[0].textContent = `Record, at ${(state.recording.started_ms / 1000).toFixed(3)} s of the panel: ` +
    'the rows above are timed from it, those below from the panel\'s start';
  return line;
}

function showTimeline(timeline) {
  const gauge = timelineGauge.value;
  const rows = [];
  for (const row of timeline.filter((row) => !gauge || row.gauge === gauge)) {
    const line = byId('timeline-row').content.firstElementChild.cloneNode(true);
    [sentAt(row), row.gauge, row.name, eventValue(row)].forEach((text, index) => {
      line.cells[index].textContent = text;
    });
    if (row.repeats > 1) {
      line.classList.add('cyclic');
      line.cells[3].insertAdjacentHTML('beforeend', `<span class="repeats"> ×${row.repeats}</span>`);
    }
    if (beforeRecord(row)) {
      if (!rows.some((shown) => shown.classList.contains('before-record'))) rows.push(recordLine());
      line.classList.add('before-record');
    }
    rows.push(line);
  }
  byId('timeline').replaceChildren(...rows);
}

// An edit of the panel.cfg the server could not lay out, and the warnings of the window shown.
function showWindowNotes(window) {
  const problem = byId('window-problem');
  problem.hidden = !window.problem;
  problem.textContent = window.problem
    ? `The panel.cfg as saved cannot be laid out: ${window.problem}. The window shown is the last good one.` : '';
  const warnings = byId('window-warnings');
  warnings.hidden = window.warnings.length === 0;
  warnings.replaceChildren(...window.warnings.map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
}

function show(next) {
  // Another server on the same address (stopped and served again, with other options or another
  // build): the page starts afresh, as it would open on it.
  if (state && next.served_since_us !== state.served_since_us) {
    location.reload();
    return;
  }
  const previous = state;
  state = next;
  // The window may change its size as the panel.cfg is edited.
  if (face.width !== state.face.width * state.face.scale || face.height !== state.face.height * state.face.scale) {
    face.width = state.face.width * state.face.scale;
    face.height = state.face.height * state.face.scale;
  }
  if (state.window) showWindowNotes(state.window);
  if (!previous) {
    if (state.face.window) {
      byId('face-title').textContent = `${state.face.window} of the panel.cfg`;
      face.alt = `The window ${state.face.window} with the radio at its place`;
    }
    buildVariables(state.slats.variables);
  }
  if (state.face_version !== previous?.face_version) face.src = `/face.png?v=${state.face_version}`;
  showRadio(state.radio);
  showMemories(state.memories, state.radio.channel);
  showSlats(state.slats);
  showTimeline(state.timeline);
  showRecording(state.recording);
  if (state.problem) showMessage(state.problem);
  document.body.dataset.version = String(state.version);
}

// The link's status beside the title; the face greys out while the server is gone (panel.css).
function showLink(status) {
  byId('connection').textContent = status.text;
  byId('connection').className = `connection ${status.name}`;
  byId('connection-note').textContent = status.note;
  document.body.dataset.link = status.name;
}

// Once every script of the page has run.
document.addEventListener('DOMContentLoaded', () => startLink(show, showLink));
