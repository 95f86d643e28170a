// The live panel page: shows the state the link (link.js) brings and posts the pointer's presses,
// drags and releases on the face, at face coordinates (or, on a window of a panel.cfg, at the
// window's, which the server maps onto the radio), through it.
'use strict';

const byId = (id) => document.getElementById(id);
const face = byId('face');

// Writes only what differs: a state comes 18 times a second, and most of what it shows stays.
function setText(element, text) {
  if (element.textContent !== String(text)) element.textContent = text;
}
function setAttribute(element, name, value) {
  if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}
// For a property that reflects an attribute (`hidden`, `disabled`) or a `data-` one (`dataset`).
function setProperty(object, name, value) {
  if (object[name] !== value) object[name] = value;
}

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

// The radio from the keyboard: a focusable element over each control's area, which posts the
// press, drags and release a mouse would, so that a recording replays them alike. The server gives
// each control's point to press and the drag that makes one step (`step`, along `axis`), in the
// points the page posts. The knobs and the selector step once a drag has taken hold and gone past
// their threshold: a press, a drag of one point that takes hold, a drag of a step, a release. The
// power knob keeps the point it last stepped at, which the page cannot know: a press, a drag two
// steps down, which steps down from wherever that point was, then for on one step up, for off two
// more steps down; the press itself may step, and what follows ends the same from any start.
const CONTROLS = {
  power: { role: 'switch', label: 'Power knob' },
  store: { role: 'button', label: 'Store the tuned frequency in the selected channel' },
  selector: { role: 'slider', label: 'Channel selector', sign: -1 },  // dragging left raises the channel
  outer: { role: 'spinbutton', label: 'Outer knob, whole MHz', sign: 1 },
  inner: { role: 'spinbutton', label: 'Inner knob, fraction of a MHz', sign: 1 },
};
const CONTROL_ORDER = ['power', 'store', 'selector', 'outer', 'inner'];  // as they sit on the face
const ARROW_STEPS = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 };
let controlsShown = '';        // the controls the elements were built for, as JSON
let controlPosts = null;       // the last keyboard gesture's posts, while they are unanswered

// Posts a gesture's points in order, `press` first and a release at the last; a gesture waits for
// the one before it.
function gesture(points) {
  const [press, ...drags] = points;
  const posts = [postMouse('press', press), ...drags.map((point) => postMouse('drag', point)),
    postMouse('release', drags.length ? drags[drags.length - 1] : press)];
  controlPosts = Promise.all(posts).finally(() => { controlPosts = null; });
}

const along = (control, from, distance) => (control.axis === 'y'
  ? { x: from.x, y: from.y + distance } : { x: from.x + distance, y: from.y });

function turnControl(control, direction) {
  const press = { x: control.press_x, y: control.press_y };
  const sign = direction * CONTROLS[control.name].sign;
  gesture([press, along(control, press, sign), along(control, press, sign * (1 + control.step))]);
}

function switchPower(control) {
  const press = { x: control.press_x, y: control.press_y };
  const steps = state.radio.power > 0 ? [2, 3, 4] : [2, 1];  // down is +y
  gesture([press, ...steps.map((count) => along(control, press, count * control.step))]);
}

function buildControls(controls) {
  const holder = byId('face-controls');
  const { width, height } = state.face;
  const percent = (value, of) => `${(100 * value) / of}%`;
  const elements = controls.slice().sort((a, b) => CONTROL_ORDER.indexOf(a.name) - CONTROL_ORDER.indexOf(b.name))
    .map((control) => {
      const kind = CONTROLS[control.name];
      const element = document.createElement(kind.role === 'switch' || kind.role === 'button' ? 'button' : 'div');
      element.className = 'face-control';
      element.id = `control-${control.name}`;
      if (element.tagName === 'BUTTON') element.type = 'button';
      else element.tabIndex = 0;
      if (kind.role !== 'button') element.setAttribute('role', kind.role);
      element.setAttribute('aria-label', kind.label);
      Object.assign(element.style, {
        left: percent(control.x, width), top: percent(control.y, height),
        width: percent(control.width, width), height: percent(control.height, height),
      });
      if (kind.role === 'switch') {
        element.addEventListener('click', () => { if (!controlPosts && state) switchPower(control); });
      } else if (kind.role === 'button') {
        element.addEventListener('click', () => { if (state) gesture([{ x: control.press_x, y: control.press_y }]); });
      } else {
        if (kind.role === 'slider') {
          element.setAttribute('aria-valuemin', '0');
          element.setAttribute('aria-valuemax', '4');
        }
        element.addEventListener('keydown', (event) => {
          const direction = ARROW_STEPS[event.key];
          if (!direction || event.altKey || event.ctrlKey || event.metaKey) return;
          event.preventDefault();
          if (state) turnControl(control, direction);
        });
      }
      return element;
    });
  holder.replaceChildren(...elements);
}

// What each control's element tells of it: the power, the channel, the frequency.
function showControls() {
  const shown = JSON.stringify(state.controls);
  if (shown !== controlsShown) {
    controlsShown = shown;
    buildControls(state.controls);
    if (zoom.getAttribute('aria-pressed') === 'true') showZoom();  // the window laid out again
  }
  const { radio } = state;
  const power = byId('control-power');
  if (power) setAttribute(power, 'aria-checked', String(radio.power > 0));
  const selector = byId('control-selector');
  if (selector) {
    setAttribute(selector, 'aria-valuenow', String(radio.channel ?? 0));
    const channel = radio.channel === null ? 'turning' : radio.channel === 0 ? 'free tuning' : `channel ${radio.channel}`;
    setAttribute(selector, 'aria-valuetext', channel);
  }
  for (const name of ['outer', 'inner']) {
    const knob = byId(`control-${name}`);
    if (!knob) continue;
    setAttribute(knob, 'aria-valuenow', String(Number(radio.frequency)));
    setAttribute(knob, 'aria-valuetext', `${radio.frequency} MHz`);
  }
}

// A window of a panel.cfg can be zoomed to the radio: its box fills the face's own width on the
// page, or more where that would leave a control under MIN_TARGET_PX.
const MIN_TARGET_PX = 24;
const ZOOMED_WIDTH_PX = 525;
const zoom = byId('zoom');
function showZoom() {
  const frame = byId('face-frame');
  const box = byId('face-box');
  const zoomed = zoom.getAttribute('aria-pressed') === 'true';
  frame.classList.toggle('zoomed', zoomed);
  if (!zoomed) {
    frame.style.width = frame.style.height = box.style.transform = box.style.width = '';
    return;
  }
  const radio = state.radio_box;
  const smallest = Math.min(...state.controls.map((control) => Math.min(control.width, control.height)));
  const card = frame.parentElement;
  const padding = getComputedStyle(card);
  const room = card.clientWidth - parseFloat(padding.paddingLeft) - parseFloat(padding.paddingRight);
  const fits = Math.min(ZOOMED_WIDTH_PX, room);
  const scale = Math.max(fits / radio.width, MIN_TARGET_PX / smallest);
  box.style.width = `${state.face.width}px`;
  box.style.transform = `scale(${scale}) translate(${-radio.x}px, ${-radio.y}px)`;
  frame.style.width = `${radio.width * scale}px`;
  frame.style.height = `${radio.height * scale}px`;
}
zoom.addEventListener('click', () => {
  zoom.setAttribute('aria-pressed', String(zoom.getAttribute('aria-pressed') !== 'true'));
  showZoom();
});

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
  for (const input of pair.inputs) {
    if (document.activeElement !== input && input.value !== String(value)) input.value = value;
  }
}

// A host value in the unit the page shows, to three decimals.
const shown = (variable, value) => Number((value / variable.per_unit).toFixed(3));

function buildVariables(variables) {
  for (const variable of variables) {
    const row = document.createElement('div');
    row.className = 'variable';
    row.innerHTML = `<label for="var-${variable.name}" id="var-${variable.name}-label">${variable.label}</label>
      <div class="inputs"><input type="range" id="var-${variable.name}">
      <input type="number" id="var-${variable.name}-number" aria-labelledby="var-${variable.name}-label"></div>`;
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
  setText(byId('display'), radio.display);
  setText(byId('frequency'), radio.frequency);
  setText(byId('channel'), radio.channel === null ? '—' : String(radio.channel));
  const channelNote = radio.channel === 0 ? 'free tuning' : 'memory';
  setText(byId('channel-note'), radio.channel === null ? 'turning' : channelNote);
  setText(byId('power'), radio.power === null ? '—' : POWER_TEXTS[radio.power]);
}

// The file's memories, or the radio's built-in ones while there is no file.
function showMemories(memories, channel) {
  const fromFile = memories.channels.length > 0;
  const shown = fromFile ? memories.channels : memories.built_in;
  for (let index = 0; index < 4; ++index) {
    const cell = byId(`memory-${index + 1}`);
    const stored = shown[index];
    setText(cell, stored === undefined ? '—' : (stored === null ? 'not a frequency' : stored));
    cell.classList.toggle('built-in', !fromFile);
    cell.parentElement.classList.toggle('selected', channel === index + 1);
  }
  showLostStores(memories);
  setText(byId('memory-file'), fromFile
    ? `Read from ${memories.file}`
    : `No file yet at ${memories.file}: the radio holds its built-in memories until a store.`);
  setText(byId('memory-profile'), memories.temporary
    ? `Profile ${memories.profile}: a temporary one, removed when the server stops (--profile DIR keeps the memories).`
    : `Profile ${memories.profile}.`);
}

// The latest store the memory file did not take, and why; hidden while every store was kept.
function showLostStores(memories) {
  const lost = byId('memory-lost');
  const latest = memories.not_kept[0];
  setProperty(lost, 'hidden', latest === undefined);
  if (latest === undefined) return;
  const count = memories.not_kept_count;
  setText(lost, `The memory file did not take the last store: ${latest.message}` +
    (count > 1 ? ` (${count} stores not kept since the server started)` : ''));
}

// The slats as the spoiler handle shows them (out above 1, in below), the
// handle, and what Becs itself sent last.
const SLAT_STATES = { deployed: 'Deployed', retracted: 'Retracted', between: 'Between' };
function showSlats(slats) {
  const box = byId('slat-state');
  setAttribute(box, 'class', `slat-state ${slats.state}`);
  setText(box, SLAT_STATES[slats.state]);
  setText(byId('spoiler-handle'), String(slats.handle));
  setText(byId('slat-position'), slats.position === null ? 'nothing yet'
    : slats.position === SLATS_DEPLOYED ? `${slats.position} (deployed)`
    : slats.position === 0 ? '0 (retracted)' : String(slats.position));
  for (const variable of slats.variables) showPair(variable.name, shown(variable, variable.value));
  showPair('ramp', slats.ramp);
  showSpeeds(slats);
}

// The two speeds at the flap handle and G force now, and how Becs saw the
// speed on its last cycle: against the single-precision copy it kept.
const knots = (value) => (value === null ? '—' : value.toFixed(3));
function showSpeeds(slats) {
  setText(byId('retract-speed'), knots(slats.speeds.retract_kt));
  setText(byId('deploy-speed'), knots(slats.speeds.deploy_kt));
  const value = (name) => slats.variables.find((variable) => variable.name === name);
  const [flaps, gForce] = [value('flaps'), value('g_force')];
  setText(byId('speeds-note'), `At flap handle ${flaps.value} (${slats.speeds.band}) and ` +
    `${(gForce.value / gForce.per_unit).toFixed(2)} g.`);
  const trend = slats.trend;
  const airspeed = trend.airspeed === null ? '—' : String(Number(trend.airspeed.toFixed(6)));
  const kept = trend.kept === null ? '—' : String(trend.kept);  // every digit of the float
  setText(byId('speed-trend'),
    `${trend.rising ? 'rising' : 'steady or falling'}: ${airspeed} kt against the ${kept} kt it kept`);
}

// The key-event table: a row per event as the server folds them, of all gauges or of one.
const timelineGauge = byId('timeline-gauge');
timelineGauge.addEventListener('change', () => { if (state) scheduleTimeline(); });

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

// The table is drawn at most once a frame, from the latest state, and only the rows that changed
// are touched: a row keeps its element (by its number) and each cell is written only when its text
// differs. During a ramp a state comes every cycle and one or two rows change.
const timelineLines = new Map();  // by row number: the row's element
let timelineFrame = 0;
let timelineRecordLine = null;

function scheduleTimeline() {
  if (!timelineFrame) timelineFrame = requestAnimationFrame(drawTimeline);
}

function showRow(line, row) {
  // What the row shows depends on these alone: a row that has not changed is not looked at again.
  const shown = `${row.first_ms} ${row.last_ms} ${row.repeats} ${row.value} ${row.gauge} ${row.name} ` +
    `${state.recording.recorded} ${state.recording.started_ms}`;
  if (line.shownAs === shown) return;
  line.shownAs = shown;
  [sentAt(row), row.gauge, row.name, eventValue(row)].forEach((text, index) => {
    setText(line.cells[index].firstChild ?? line.cells[index].appendChild(document.createTextNode('')), text);
  });
  const repeats = row.repeats > 1 ? ` ×${row.repeats}` : '';
  line.classList.toggle('cyclic', repeats !== '');
  line.classList.toggle('before-record', beforeRecord(row));
  let mark = line.cells[3].querySelector('.repeats');
  if (!repeats) {
    mark?.remove();
  } else {
    mark ??= line.cells[3].appendChild(Object.assign(document.createElement('span'), { className: 'repeats' }));
    setText(mark, repeats);
  }
}

// The line between the rows timed from Record (above, the newer) and those from before it.
function recordLine() {
  if (!timelineRecordLine) {
    timelineRecordLine = document.createElement('tr');
    timelineRecordLine.className = 'record-line';
    timelineRecordLine.innerHTML = '<td colspan="4"></td>';
  }
  setText(timelineRecordLine.cells[0], `Record, at ${(state.recording.started_ms / 1000).toFixed(3)} s of the panel: ` +
    'the rows above are timed from it, those below from the panel\'s start');
  return timelineRecordLine;
}

function drawTimeline() {
  timelineFrame = 0;
  const gauge = timelineGauge.value;
  const body = byId('timeline');
  const shown = new Set();
  let next = body.firstElementChild;
  const place = (line) => {
    if (line === next) next = next.nextElementSibling;
    else body.insertBefore(line, next);
  };
  let lineShown = false;
  for (const row of state.timeline) {
    if (gauge && row.gauge !== gauge) continue;
    let line = timelineLines.get(row.number);
    if (!line) {
      line = byId('timeline-row').content.firstElementChild.cloneNode(true);
      timelineLines.set(row.number, line);
    }
    showRow(line, row);
    shown.add(row.number);
    if (!lineShown && beforeRecord(row)) {
      place(recordLine());
      lineShown = true;
    }
    place(line);
  }
  while (next) {
    const after = next.nextElementSibling;
    next.remove();
    next = after;
  }
  for (const number of timelineLines.keys()) if (!shown.has(number)) timelineLines.delete(number);
}

// An edit of the panel.cfg the server could not lay out, and the warnings of the window shown.
let windowNotesShown = '';
function showWindowNotes(window) {
  const notes = JSON.stringify(window);
  if (notes === windowNotesShown) return;
  windowNotesShown = notes;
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
  // Its attributes, whole pixels as `width` and `height` keep them, are compared: reading those
  // lays the page out to answer.
  const [width, height] = [Math.trunc(state.face.width * state.face.scale), Math.trunc(state.face.height * state.face.scale)];
  setAttribute(face, 'width', String(width));
  setAttribute(face, 'height', String(height));
  if (state.window) showWindowNotes(state.window);
  if (!previous) {
    if (state.face.window) {
      byId('face-title').textContent = `${state.face.window} of the panel.cfg`;
      face.alt = `The window ${state.face.window} with the radio at its place`;
      zoom.hidden = false;
    }
    buildVariables(state.slats.variables);
  }
  if (state.face_version !== previous?.face_version) face.src = `/face.png?v=${state.face_version}`;
  showRadio(state.radio);
  showControls();
  showMemories(state.memories, state.radio.channel);
  showSlats(state.slats);
  scheduleTimeline();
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
