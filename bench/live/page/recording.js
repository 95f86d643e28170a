// The page's Record, Mark (with its note; Enter in it marks too) and Stop: Stop's answer, the
// recorded scenario, is offered as the download recorded.scenario, and Record takes the focus.
'use strict';

const RECORDED_FILE_NAME = 'recorded.scenario';

function showRecording(recording) {
  const active = recording.active;
  setProperty(byId('mark'), 'disabled', !active || recording.full);
  setProperty(byId('stop-recording'), 'disabled', !active);
  const marks = recording.marks === 1 ? '1 mark' : `${recording.marks} marks`;
  const shown = recording.full ? `recording full · ${marks} · Stop gives the file` : `recording · ${marks}`;
  setText(byId('recording-state'), active ? shown : 'not recording');
  setProperty(document.body.dataset, 'recording', active ? 'on' : 'off');
}

function offerDownload(text) {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  const anchor = Object.assign(document.createElement('a'), { href: url, download: RECORDED_FILE_NAME });
  document.body.append(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

byId('record').addEventListener('click', () => post('/recording/start', {}));
byId('mark').addEventListener('click', async () => {
  const note = byId('mark-note');
  const answer = await post('/recording/mark', note.value ? { note: note.value } : {});
  if (answer.ok) note.value = '';
});
byId('mark-note').addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' || event.isComposing) return;
  event.preventDefault();
  if (!byId('mark').disabled) byId('mark').click();
});
byId('stop-recording').addEventListener('click', async () => {
  const answer = await post('/recording/stop', {});
  if (!answer.ok) return;
  offerDownload(answer.body);
  byId('record').focus();
});
