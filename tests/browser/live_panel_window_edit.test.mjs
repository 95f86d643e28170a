// serve --panel followed as the designer edits the panel.cfg, in the
// system Chromium: the radio switched on and tuned; the panel.cfg saved with
// the radio moved (by rename, as most editors save), then with its line
// broken (in place), then mended. The page follows each save without a
// reload: the radio at its new place takes the pointer, the broken line is
// shown with its file, line and reason while the last good window stays,
// and the radio's frequency is kept throughout.
// Needs PANELBENCH (the bench program) and CHROMIUM (the browser) in the
// environment; the build's test registration sets both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renameSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import {
  OUTER_KNOB, POWER_KNOB, SELECTOR, launchChromium, onRadioInWindow, openPage, startServer, stopServer,
  temporaryFolder,
} from './live_page_harness.mjs';

const FACE_PX = 175;
const WINDOW = { width: 400, height: 300 };
const CYCLE_SPEED = '10';
const FOLLOWED_MS = 3000;  // the server lays out again within a second; the page shows it at its next state

const panelText = (radioLine) => '[Window00]\r\nsize_mm=400,300\r\n' +
  'gauge00=Other!Clock, 330, 230, 60, 60\r\n' + `gauge01=${radioLine}\r\n`;
const radioAt = (x, y) => `TaveloGau!Com_AR3201, ${x}, ${y}, ${FACE_PX}, ${FACE_PX}`;

test('the page follows each edit of the panel.cfg, the radio\'s frequency kept', { timeout: 90000 }, async () => {
  const work = temporaryFolder('live_window_edit_');
  const panel = path.join(work, 'panel.cfg');
  const saveByRename = (text) => {
    writeFileSync(`${panel}~`, text);
    renameSync(`${panel}~`, panel);
  };
  writeFileSync(panel, panelText(radioAt(10, 10)));
  let server = null;
  let context = null;
  try {
    server = await startServer(['--panel', panel, '--profile', path.join(work, 'profile'), '--cycle-speed', CYCLE_SPEED]);
    context = await launchChromium(path.join(work, 'chromium'), { width: 1200, height: 900 });
    const page = await openPage(context, server.url);
    const window = { ...WINDOW, box: { x: 10, y: 10, size: FACE_PX } };
    const { text, waitForText, onPage, drag } = onRadioInWindow(page, window);
    // The hand over the radio's power knob where the window places it now.
    const handOverPower = async () => {
      const at = await onPage(POWER_KNOB);
      await page.mouse.move(at.x, at.y);
      return page.evaluate(() => document.getElementById('face').style.cursor === 'pointer');
    };
    const waitForHandOverPower = async (what) => {
      const deadline = Date.now() + FOLLOWED_MS;
      while (!(await handOverPower())) {
        assert.ok(Date.now() < deadline, `the page never followed ${what}`);
        await new Promise((resolve) => { setTimeout(resolve, 20); });
      }
    };

    await waitForHandOverPower('the first layout');
    await drag(POWER_KNOB, 0, -14);
    await waitForText('power', 'on');
    for (let channel = Number(await text('channel')); channel > 0; --channel) {
      await drag(SELECTOR, 22, 0);
      await waitForText('channel', String(channel - 1));
    }
    const tuned = (Number(await text('frequency')) + 1).toFixed(2);
    await drag(OUTER_KNOB, 14, 0);
    await waitForText('frequency', tuned);

    // Moved: the radio takes the pointer at its new place, its frequency kept.
    saveByRename(panelText(radioAt(200, 100)));
    Object.assign(window.box, { x: 200, y: 100 });
    await waitForHandOverPower('the radio moved');
    assert.equal(await text('frequency'), tuned);
    assert.equal(await page.locator('#window-problem').isHidden(), true);

    // Broken: said with its file, line and reason; the window stays as it was.
    writeFileSync(panel, panelText('TaveloGau!Com_AR3201, 30, forty, 175, 175'));
    await page.waitForFunction(() => !document.getElementById('window-problem').hidden, null, { timeout: FOLLOWED_MS });
    assert.match(await text('window-problem'),
      new RegExp(`${panel.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}:4: gauge01: expected a whole number for the gauge's y, found 'forty'`));
    assert.equal(await handOverPower(), true, 'the last good layout stays');
    assert.equal(await text('frequency'), tuned);

    // Mended: the problem goes, the radio at the mended place, still tuned, and it still tunes there.
    saveByRename(panelText(radioAt(30, 40)));
    Object.assign(window.box, { x: 30, y: 40 });
    await page.waitForFunction(() => document.getElementById('window-problem').hidden, null, { timeout: FOLLOWED_MS });
    await waitForHandOverPower('the mended line');
    assert.equal(await text('frequency'), tuned);
    const again = (Number(tuned) + 1).toFixed(2);
    await drag(OUTER_KNOB, 14, 0);
    await waitForText('frequency', again);
  } finally {
    if (context) await context.close().catch(() => {});
    if (server) await stopServer(server.child, 'SIGINT');
    rmSync(work, { recursive: true, force: true });
  }
});
