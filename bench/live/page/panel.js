// The live panel page: shows the state the link (link.js) brings and posts
// the pointer's presses, drags and releases on the face, at face
// coordinates (or, on a window of a panel.cfg, at the window's, which the
// server maps onto the radio), through it.
'use strict';

const face = document.getElementById('face');
const byId = (id) => document.getElementById(id);

let state = null;
let shownFaceVersion = -1;
let pressed = false;
let lastDrag = null;

function showMessage(text) {
  byId('message').textContent = text;
}

// Posts form fields; a refusal is shown. Resolves with the link's answer.
async function post(path, fields) {
  const answer = await postForm(path, fields);
  if (!answer.ok) showMessage(answer.status ? `${answer.status}: ${answer.reason}` : answer.reason);
  return answer;
}

// The face pixel under the pointer, kept on the face while a drag goes on
// past its edge.
function facePoint(event) {
  const box = face.getBoundingClientRect();
  const width = state.face.width;
  const height = state.face.height;
  const x = Math.floor(((event.clientX - box.left) * width) / box.width);
  const y = Math.floor(((event.clientY - box.top) * height) / box.height);
  return {
    x: Math.min(width - 1, Math.max(0, x)),
    y: Math.min(height - 1, Math.max(0, y)),
    inside: x >= 0 && y >= 0 && x < width && y < height,
  };
}

// The innermost area holding the point: the last in the list.
function areaAt(point) {
  let found = null;
  for (const area of state.areas) {
    if (point.x >= area.x && point.x < area.x + area.width &&
        point.y >= area.y && point.y < area.y + area.height) found = area;
  }
  return found;
}

face.addEventListener('pointerdown', (event) => {
  if (!state || event.button !== 0) return;
  event.preventDefault();
  face.setPointerCapture(event.pointerId);
  pressed = true;
  const point = facePoint(event);
  lastDrag = point;
  post('/mouse', { action: 'press', x: point.x, y: point.y });
});

face.addEventListener('pointermove', (event) => {
  if (!state) return;
  const point = facePoint(event);
  if (!pressed) {
    const area = point.inside ? areaAt(point) : null;
    face.style.cursor = area && area.hand ? 'pointer' : 'default';
    return;
  }
  if (lastDrag && lastDrag.x === point.x && lastDrag.y === point.y) return;
  lastDrag = point;
  post('/mouse', { action: 'drag', x: point.x, y: point.y });
});

function release(event) {
  if (!pressed) return;
  pressed = false;
  const point = facePoint(event);
  post('/mouse', { action: 'release', x: point.x, y: point.y });
}
face.addEventListener('pointerup', release);
face.addEventListener('pointercancel', release);

byId('reload').addEventListener('click', () => post('/reload', {}));

// The slat gauge's variables: a slider and a number box each, built from
// the first state; a change is posted once the previous post is answered,
// and `answered` hears how the server took the value posted last.
const pendingValues = new Map();
function postVariable(name, value, answered) {
  const waiting = pendingValues.has(name);
  pendingValues.set(name, value);
  if (waiting) return;
  link.posts.then(async () => {
    const latest = pendingValues.get(name);
    pendingValues.delete(name);
    answered(await post('/variable', { name, value: latest }), latest);
  });
}

function buildVariables(variables) {
  const box = byId('variables');
  for (const variable of variables) {
    const row = document.createElement('div');
    row.className = 'variable';
    row.innerHTML = `<label for="var-${variable.name}">${variable.label}</label>
      <div class="inputs"><input type="range" id="var-${variable.name}">
      <input type="number" id="var-${variable.name}-number"></div>`;
    box.appendChild(row);
    const slider = row.querySelector('input[type=range]');
    const number = row.querySelector('input[type=number]');
    // Shown in the variable's unit (g for the G force), posted in the host's.
    for (const input of [slider, number]) {
      input.min = shown(variable, variable.min);
      input.max = shown(variable, variable.max);
      input.step = shown(variable, variable.step);
      input.value = shown(variable, variable.value);
      input.dataset.variable = variable.name;
    }
    const posted = (text) => String(Number(text) * variable.per_unit);
    // The slider holds the value the server took last; a refused entry in
    // the number box goes back to it.
    slider.addEventListener('input', () => {
      number.value = slider.value;
      postVariable(variable.name, posted(slider.value), () => {});
    });
    number.addEventListener('change', () => {
      const entered = number.value;
      postVariable(variable.name, posted(entered), (answer) => {
        if (answer.ok) slider.value = entered;
        else number.value = slider.value;
      });
    });
  }
  placeRampBesideAirspeed();
}

// A host value in the unit the page shows, to three decimals.
const shown = (variable, value) => Number((value / variable.per_unit).toFixed(3));

function showVariables(variables) {
  for (const variable of variables) {
    for (const id of [`var-${variable.name}`, `var-${variable.name}-number`]) {
      const input = byId(id);
      if (input && document.activeElement !== input && !pendingValues.has(variable.name)) {
        input.value = shown(variable, variable.value);
      }
    }
  }
}

const CHANNEL_NOTES = ['free tuning', 'memory', 'memory', 'memory', 'memory'];
const POWER_TEXTS = ['off', 'on', 'on, knob fully up'];
const SLATS_DEPLOYED = 16383;

function showRadio(radio) {
  byId('display').textContent = radio.display;
  byId('frequency').textContent = radio.frequency;
  byId('channel').textContent = radio.channel === null ? '—' : String(radio.channel);
  byId('channel-note').textContent = radio.channel === null ? 'turning' : CHANNEL_NOTES[radio.channel];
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

// The latest store the memory file did not take, and why; hidden while
// every store was kept.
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
  box.classList.toggle('deployed', slats.state === 'deployed');
  box.classList.toggle('retracted', slats.state === 'retracted');
  box.textContent = SLAT_STATES[slats.state];
  byId('spoiler-handle').textContent = String(slats.handle);
  byId('slat-position').textContent = slats.position === null ? 'nothing yet'
    : slats.position === SLATS_DEPLOYED ? `${slats.position} (deployed)`
    : slats.position === 0 ? '0 (retracted)' : String(slats.position);
  showVariables(slats.variables);
  showRamp(slats.ramp);
  showSpeeds(slats);
}

// The two speeds at the flap handle and G force now, and how Becs saw the
// speed on its last cycle: against the single-precision copy it kept.
const knots = (value) => (value === null ? '—' : value.toFixed(3));
function showSpeeds(slats) {
  byId('retract-speed').textContent = knots(slats.speeds.retract_kt);
  byId('deploy-speed').textContent = knots(slats.speeds.deploy_kt);
  const value = (name) => slats.variables.find((variable) => variable.name === name);
  const flaps = value('flaps');
  const gForce = value('g_force');
  byId('speeds-note').textContent = `At flap handle ${flaps.value} (${slats.speeds.band}) and ` +
    `${(gForce.value / gForce.per_unit).toFixed(2)} g.`;
  const trend = slats.trend;
  const airspeed = trend.airspeed === null ? '—' : String(Number(trend.airspeed.toFixed(6)));
  const kept = trend.kept === null ? '—' : String(trend.kept);  // every digit of the float
  byId('speed-trend').textContent = trend.rising
    ? `rising: ${airspeed} kt against the ${kept} kt it kept`
    : `steady or falling: ${airspeed} kt against the ${kept} kt it kept`;
}

// The airspeed ramp: the server moves the airspeed every cycle, so the
// speed rises or falls steadily; it stops at the end of the range.
const rampSlider = byId('ramp');
const rampNumber = byId('ramp-number');
let rampPending = false;
function postRamp(rate) {
  rampPending = true;
  post('/ramp', { rate }).then(() => { rampPending = false; });
}
rampSlider.addEventListener('input', () => {
  rampNumber.value = rampSlider.value;
  postRamp(rampSlider.value);
});
rampNumber.addEventListener('change', () => {
  rampSlider.value = rampNumber.value;
  postRamp(rampNumber.value);
});
byId('ramp-stop').addEventListener('click', () => {
  rampSlider.value = rampNumber.value = 0;
  postRamp(0);
});
function placeRampBesideAirspeed() {
  const airspeed = byId('var-airspeed');
  if (airspeed) airspeed.closest('.variable').after(rampSlider.closest('.variable'));
}
function showRamp(rate) {
  if (rampPending) return;
  for (const input of [rampSlider, rampNumber]) {
    if (document.activeElement !== input) input.value = rate;
  }
}

function show(next) {
  const first = state === null;
  state = next;
  if (first) {
    face.width = state.face.width * state.face.scale;
    face.height = state.face.height * state.face.scale;
    if (state.face.window) {
      byId('face-title').textContent = `${state.face.window} of the panel.cfg`;
      face.alt = `The window ${state.face.window} with the radio at its place`;
    }
    buildVariables(state.slats.variables);
  }
  if (state.face_version !== shownFaceVersion) {
    shownFaceVersion = state.face_version;
    face.src = `/face.png?v=${state.face_version}`;
  }
  showRadio(state.radio);
  showMemories(state.memories, state.radio.channel);
  showSlats(state.slats);
  showTimeline(state.timeline);
  showRecording(state.recording);
  if (state.problem) showMessage(state.problem);
  document.body.dataset.version = String(state.version);
}

// The link's status beside the title; the face greys out while the server
// is gone.
function showLink(status) {
  byId('connection').textContent = status.text;
  byId('connection').className = `connection ${status.name}`;
  byId('connection-note').textContent = status.note;
  document.body.dataset.link = status.name;
  document.body.classList.toggle('server-gone', status.name === 'gone');
}

startLink(show, showLink);
