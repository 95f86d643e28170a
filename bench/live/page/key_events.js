// The page's key-event table: a row per event as the server folds them
// (panel.js hands it each state's rows), of all gauges or of one, each
// with its time (from Record while recording: timelineOrigin, recording.js).
'use strict';

function eventValue(row) {
  if (row.frequency) return `${row.frequency} (0x${row.value.toString(16).toUpperCase()})`;
  return String(row.value);
}

// Rows of the chosen gauge only, or of all.
const timelineGauge = byId('timeline-gauge');
timelineGauge.addEventListener('change', () => { if (state) showTimeline(state.timeline); });

// A folded row shows when it was first and last sent.
const sentAt = (row) => {
  const origin = timelineOrigin(row, state && state.recording);
  const first = ((row.first_ms - origin) / 1000).toFixed(3);
  return row.repeats > 1 ? `${first}–${((row.last_ms - origin) / 1000).toFixed(3)} s` : `${first} s`;
};
function showTimeline(timeline) {
  const gauge = timelineGauge.value;
  const rows = timeline.filter((row) => !gauge || row.gauge === gauge).map((row) => {
    const line = document.createElement('tr');
    if (row.repeats > 1) line.className = 'cyclic';
    const cells = [sentAt(row), row.gauge, row.name, eventValue(row)];
    cells.forEach((text, index) => {
      const cell = document.createElement('td');
      cell.textContent = text;
      if (index === 2) cell.className = 'name';
      line.appendChild(cell);
    });
    if (row.repeats > 1) {
      const repeats = document.createElement('span');
      repeats.className = 'repeats';
      repeats.textContent = ` ×${row.repeats}`;
      line.lastChild.appendChild(repeats);
    }
    return line;
  });
  byId('timeline').replaceChildren(...rows);
}
