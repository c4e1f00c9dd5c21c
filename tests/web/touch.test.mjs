// The page on a phone's screen (390 x 844 CSS px, touch, in headless
// Chromium): the whole frame fits the width, nothing scrolls sideways, and a
// session tapped on the key bar, the password typed on the system keyboard,
// gives the replay's frames. On a desktop the bar shows once the screen is
// touched before any key was typed.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { openBrowser, until } from './browser.mjs';
import { root, site } from './replay.mjs';
import { chooseFolder, runSession, untilRunSettles } from './session.mjs';

const folder = join(root, 'tests/e2e/log_with_password');
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let session;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'velmora2-touch-'));
  session = await openBrowser(site);
});

after(async () => {
  await session?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function openPage(viewport) {
  const page = await session.browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(session.url);
  await until(page, () => VelmoraPage.state.runs === 1 && VelmoraPage.state.settledAfter === 0,
              undefined, 'the demo to wait for a key');
  return page;
}

const barShown = (page) => page.$eval('#keybar', (bar) => getComputedStyle(bar).display !== 'none');

test('on a phone the frame fits, the key bar is under it, a tapped session is the replay\'s', async () => {
  const page = await openPage(kPhone);
  const layout = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return {
      scrollWidth: document.documentElement.scrollWidth,
      canvas: box('screen'),
      bar: box('keybar'),
      panel: box('console'),
      rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
    };
  });
  assert.equal(layout.scrollWidth, kPhone.width, 'nothing is wider than the screen');
  assert.deepEqual([layout.canvas.left, layout.canvas.width, layout.canvas.height], [0, 390, 292.5],
                   'the frame scaled to the width');
  assert.equal(layout.rendering, 'pixelated');
  assert.ok(await barShown(page), 'the key bar is shown on a coarse pointer');
  assert.ok(layout.bar.top >= layout.canvas.bottom && layout.panel.top >= layout.bar.bottom,
            'the bar under the frame, the panel under the bar');

  await chooseFolder(page, folder);
  const tap = (key, word, keydowns = 1) => ({ tap: `#keybar button[data-key="${key}"]`, words: [word], keydowns });
  // The system keyboard's typing: text input, with no keydown.
  const typed = (character) => ({ act: () => page.keyboard.sendCharacter(character), words: [character], keydowns: 1 });
  await runSession(page, work, 'tapped', folder, [
    { shot: 'gate' },
    { tap: '#show-keyboard' },
    typed('x'), tap('\u232B', 'Backspace'),
    ...[...'Heslo1'].map(typed), { shot: 'typed' },
    tap('Enter', 'Enter'), { shot: 'menu' },
    tap('\u2192', 'Right'), tap('\u2192', 'Right'), tap('\u2190', 'Left'), { shot: 'moved' },
    tap('I', 'i'), tap('\u2193', 'Down'), tap('\u2193', 'Down'), tap('\u2191', 'Up'), { shot: 'submenu' },
    tap('A', 'a'), { shot: 'author' },
    tap('Esc', 'Esc'), tap('Esc', 'Esc'), { shot: 'closed' },
    tap('U', 'u'), { shot: 'question' },
    tap('N', 'n'), { shot: 'refused' },
    tap('O', 'o'), { shot: 'o_in_main_menu' },
    tap('F10', 'F10'), tap('A', 'a'),
  ]);

  const runs = await page.evaluate(() => VelmoraPage.state.runs);
  await page.tap('#restart');
  await untilRunSettles(page, runs, 'a restart');
  const { exitCode } = await runSession(page, work, 'tapped_break', folder, [
    { shot: 'gate' }, tap('Ctrl+Break', 'Break', 2),
  ]);
  assert.equal(exitCode, 255);
  await page.close();
});

test('on a desktop the key bar shows when the screen is touched before a key is typed', async () => {
  for (const typedFirst of [false, true]) {
    const page = await openPage({ width: 1366, height: 768 });
    assert.equal(await barShown(page), false, 'no bar on a fine pointer');
    if (typedFirst) await page.keyboard.press('Shift');
    await page.evaluate(() => window.dispatchEvent(new TouchEvent('touchstart')));
    assert.equal(await barShown(page), !typedFirst, typedFirst ? 'a key was typed first' : 'touched');
    await page.close();
  }
});
