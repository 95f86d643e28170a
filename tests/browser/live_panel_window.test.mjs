// The live page showing a window of a panel.cfg (serve --panel) in the
// system Chromium: the window at its size, and the radio, placed at twice
// and at half its face's size, driven with the mouse at its place there:
// switched on, turned to free tuning, and its outer knob turned one MHz.
// And a tab left open while the server is stopped and served again with the
// panel.cfg: it shows the new server's window.
// Needs PANELBENCH (the bench program) and CHROMIUM (the browser) in the
// environment; the build's test registration sets both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  OUTER_KNOB, POWER_KNOB, SELECTOR, launchChromium, onRadioInWindow, startServer, stopServer, temporaryFolder,
  waitForLink,
} from './live_page_harness.mjs';

const FIXTURE = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'bench', 'panels',
  'sample_panel.cfg');
const FACE_PX = 175;
const FACE_SCALED_PX = 3 * FACE_PX;  // the face alone, as the page shows it
const CYCLE_SPEED = '10';

const WINDOWS = [
  { options: [], title: 'Window00 of the panel.cfg', width: 640, height: 480,
    box: { x: 280, y: 120, size: 350 }, name: 'the radio at 2x' },
  { options: ['--window', 'Window01'], title: 'WINDOW01 of the panel.cfg', width: 400, height: 300,
    box: { x: 10, y: 10, size: 88 }, name: 'the radio at 0.5x' },
];

for (const window of WINDOWS) {
  test(`serve --panel: ${window.name}, the outer knob turned with the mouse steps the frequency`, { timeout: 60000 }, async () => {
    const profile = temporaryFolder('live_window_profile_');
    const userData = temporaryFolder('live_window_chromium_');
    let server = null;
    let context = null;
    try {
      server = await startServer(['--panel', FIXTURE, ...window.options, '--profile', profile,
        '--cycle-speed', CYCLE_SPEED]);
      context = await launchChromium(userData, { width: 1200, height: 900 });
      const page = context.pages()[0] ?? await context.newPage();
      await page.goto(server.url);
      await waitForLink(page, 'live');
      await page.waitForFunction(() => document.getElementById('face').complete &&
        document.getElementById('face').naturalWidth > 0);
      assert.equal(await page.locator('#face-title').textContent(), window.title);
      assert.deepEqual(await page.locator('#face').evaluate((face) => [face.naturalWidth, face.naturalHeight]),
        [window.width, window.height]);

      const { text, waitForText, drag } = onRadioInWindow(page, window);
      await drag(POWER_KNOB, 0, -14);
      await waitForText('power', 'on');
      for (let channel = Number(await text('channel')); channel > 0; --channel) {
        await drag(SELECTOR, 22, 0);
        await waitForText('channel', String(channel - 1));
      }
      const before = await text('frequency');
      await drag(OUTER_KNOB, 14, 0);
      const stepped = (Number(before) + 1).toFixed(2);
      await waitForText('frequency', stepped);
      await page.waitForFunction(() => /KEY_COM_RADIO_WHOLE_INC/.test(document.getElementById('timeline').textContent));
    } finally {
      if (context) await context.close().catch(() => {});
      if (server) await stopServer(server.child, 'SIGINT');
      rmSync(userData, { recursive: true, force: true });
      rmSync(profile, { recursive: true, force: true });
    }
  });
}

// The page of a server that has stopped, left open while the designer serves
// the panel.cfg on the same port: the page starts afresh with the new
// server's window, not the face it had.
test('a page open while the server is served again with --panel shows the window', { timeout: 60000 }, async () => {
  const userData = temporaryFolder('live_window_chromium_');
  let server = null;
  let context = null;
  try {
    server = await startServer([]);
    context = await launchChromium(userData, { width: 1200, height: 900 });
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(server.url);
    await waitForLink(page, 'live');
    await page.waitForFunction((width) => document.getElementById('face').naturalWidth === width,
      FACE_SCALED_PX, { timeout: 5000 });
    await stopServer(server.child, 'SIGINT');
    await waitForLink(page, 'gone');
    const reloaded = page.waitForEvent('load', { timeout: 10000 });
    server = await startServer(['--panel', FIXTURE], { port: server.port });
    await reloaded;
    await waitForLink(page, 'live');
    await page.waitForFunction(() => document.getElementById('face').complete &&
      document.getElementById('face').naturalWidth > 0);
    assert.equal(await page.locator('#face-title').textContent(), WINDOWS[0].title);
    assert.deepEqual(await page.locator('#face').evaluate((face) => [face.naturalWidth, face.naturalHeight, face.width]),
      [WINDOWS[0].width, WINDOWS[0].height, WINDOWS[0].width]);
  } finally {
    if (context) await context.close().catch(() => {});
    if (server) await stopServer(server.child, 'SIGINT');
    rmSync(userData, { recursive: true, force: true });
  }
});
