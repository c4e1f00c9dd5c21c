// The web page in headless Chromium and in headless Firefox ESR, driven by
// real key events: every frame the canvas settles on must equal
// velmora2-replay's frame of the same session pixel for pixel, and the
// console panel, the closing lines and the exit code must be the same. Then
// how the page shows the end.
//
// Firefox's run takes a folder through the directory picker's path, not the
// folder input: WebDriver BiDi refuses to put a folder into a file input.
// (Firefox has no directory picker of its own; people there use the input.)
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { canvasRgb, kEngines, openBrowser, until } from './browser.mjs';
import { assertSameFrame, root, site } from './replay.mjs';
import { chooseFolder, pickFolder, press, runSession, untilRunSettles } from './session.mjs';

const fixtures = join(root, 'tests/e2e');
const here = join(root, 'tests/web');
const kPageFiles = ['folders.js', 'page.js', 'keybar.js', 'reader.js', 'velmora2.js', 'velmora2.wasm'];

for (const engine of kEngines) {
  describe(engine, () => {
    const firefox = engine === 'firefox';
    let session;
    let page;
    let work;
    const requested = [];
    const choose = (folder) => (firefox ? pickFolder : chooseFolder)(page, folder);

    before(async () => {
      work = mkdtempSync(join(tmpdir(), `velmora2-web-${engine}-`));
      session = await openBrowser(site, engine);
      page = await session.browser.newPage();
      // Room for the frame at scale 2 in full screen only: the panel takes a
      // part of the width outside it.
      await page.setViewport({ width: 1400, height: 1100 });
      page.on('pageerror', (error) => console.error(`${engine}: page error: ${error.message}`));
      page.on('request', (request) => requested.push(request.url()));
      await page.goto(session.url);
      // The demo directory runs by itself on load.
      await until(page, () => VelmoraPage.state.runs === 1 && VelmoraPage.state.settledAfter === 0,
                  undefined, 'the demo to wait for a key');
    });

    after(async () => {
      await session?.close();
      if (work) rmSync(work, { recursive: true, force: true });
    });

    // Alt+Enter or the button switches full screen, and the frame is enlarged
    // by the largest whole factor that fits: `size` is the canvas's CSS width
    // and height expected after the switch.
    async function switchFullscreen(how, fullscreen, [width, height]) {
      if (how === 'key') {
        await page.keyboard.down('Alt');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Alt');
      } else {
        await page.click('#fullscreen');
      }
      const expected = { id: fullscreen ? 'stage' : null, width, height };
      await until(page, (want) => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return (document.fullscreenElement?.id ?? null) === want.id && box.width === want.width &&
               box.height === want.height;
      }, expected, `full screen ${fullscreen ? 'on' : 'off'} by the ${how}, the frame at ${width} x ${height}`);
    }

    // Leaving the page while the program runs asks first, and staying keeps
    // the program where it was.
    async function leaveRefused() {
      const asked = new Promise((done) => {
        page.once('dialog', async (dialog) => {
          done(dialog.type());
          await dialog.dismiss();
        });
      });
      page.evaluate(() => location.reload()).catch(() => {});
      const none = new Promise((done) => { setTimeout(done, 5000, 'no question').unref(); });
      assert.equal(await Promise.race([asked, none]), 'beforeunload', 'leaving the page');
    }

    // What the page shows around the canvas once the program has ended.
    const endView = () => page.evaluate(() => ({
      ended: document.getElementById('stage').classList.contains('ended'),
      opacity: Number(getComputedStyle(document.getElementById('screen')).opacity),
      lines: [...document.querySelectorAll('#ending p')].map((line) => line.textContent),
      status: document.getElementById('status').textContent,
      disabled: Object.fromEntries(['open', 'break', 'fullscreen', 'keybar'].map(
        (id) => [id, document.getElementById(id).disabled])),
      restartShown: !document.getElementById('restart').hidden,
    }));

    test('the page fetches its own files only', () => {
      const elsewhere = requested.filter((url) => !url.startsWith(session.url) && !url.startsWith('data:'));
      assert.deepEqual(elsewhere, []);
      for (const name of kPageFiles) {
        assert.equal(requested.filter((url) => url === session.url + name).length, 1, `${name} once`);
      }
    });

    // The canvas is drawn offscreen and handed to the compositor: what the
    // page shows must be what the program drew (read again if the clock
    // ticked meanwhile).
    test('the page shows the canvas\'s pixels', async () => {
      let drawn;
      let shown;
      for (let tries = 0; tries < 3; ++tries) {
        drawn = await canvasRgb(page);
        shown = await canvasRgb(page, true);
        if (drawn.equals(await canvasRgb(page))) break;
      }
      assert.equal(shown.length, drawn.length, 'a screenshot of the whole frame');
      assert.ok(shown.equals(drawn), 'the frame shown differs from the canvas\'s pixels');
    });

    test('a session with the password gate, the menus, a box and the exit question', async () => {
      await choose(join(fixtures, 'log_with_password'));
      const { exitCode, transcript, replayed } = await runSession(page, work, 'log_with_password',
                                                               join(fixtures, 'log_with_password'), [
        { shot: 'gate' },
        { keys: [...'Heslo1'].map((c) => press(c, c)) }, { shot: 'typed' },
        { keys: [press('Enter', 'Enter')] }, { shot: 'menu' },
        // Alt+Enter is the page's: the program gets its Alt alone, and the
        // frames stay the replay's.
        { act: () => switchFullscreen('key', true, [1280, 960]), keydowns: 1 }, { shot: 'fullscreen' },
        { act: () => switchFullscreen('key', false, [640, 480]), keydowns: 1 },
        // The button is outside the full screen stage: Alt+Enter leaves it.
        { act: () => switchFullscreen('button', true, [1280, 960]) },
        { act: () => switchFullscreen('key', false, [640, 480]), keydowns: 1 },
        { act: leaveRefused },
        { keys: [press('ArrowRight', 'Right'), press('ArrowRight', 'Right')] }, { shot: 'right' },
        { keys: [press('i', 'i')] }, { shot: 'submenu' },
        { keys: [press('a', 'a')] }, { shot: 'author' },
        { keys: [press('Escape', 'Esc')] }, { shot: 'back' },
        { keys: [press('Escape', 'Esc')] }, { shot: 'closed' },
        { hold: ['ArrowLeft', 3, 'Left'] }, { shot: 'held' },
        { keys: [press('F10', 'F10')] }, { shot: 'question' },
        { keys: [press('n', 'n')] }, { shot: 'refused' },
        { keys: [press('F10', 'F10'), press('a', 'a')] },
      ]);
      assert.equal(exitCode, 0);
      assert.match(transcript, /■ Kontrola souboru CFG \.\.\. OK\n/);
      assert.ok(transcript.endsWith('\nKonec ...\n'), 'the closing lines');

      // The last frame stays, dimmed, under what the exit code means; only
      // the buttons that can still act are enabled.
      assertSameFrame(await canvasRgb(page), replayed.frame('final'), 'the frame after the end');
      const view = await endView();
      assert.ok(view.ended && view.opacity < 1, 'the last frame is dimmed');
      assert.deepEqual(view.lines, ['0 konec']);
      assert.match(view.status, /navratovy kod 0 \(konec\)/);
      assert.deepEqual(view.disabled, { open: false, break: true, fullscreen: true, keybar: true });
      assert.ok(view.restartShown, 'the restart button is there');
    });

    test('Ctrl+Break and the break button end the program with "^C" and 255', async () => {
      // The restart button has the focus once the program ended: Enter alone
      // starts it again.
      for (const [name, step, restart] of [
        ['ctrl_break', { keys: [press('Pause', 'Break', ['Control'])] }, () => page.keyboard.press('Enter')],
        ['break_button', { click: '#break', words: ['Break'] }, () => page.click('#restart')],
      ]) {
        const runs = await page.evaluate(() => VelmoraPage.state.runs);
        await restart();
        await untilRunSettles(page, runs, `${name}: a restart`);
        const running = await endView();
        assert.equal(running.ended, false, `${name}: the frame is not dimmed while it runs`);
        assert.deepEqual(running.disabled, { open: false, break: false, fullscreen: false, keybar: false },
                         `${name}: the buttons while it runs`);
        const { exitCode, transcript } = await runSession(page, work, name,
                                                          join(fixtures, 'log_with_password'), [
          { shot: 'gate' }, step,
        ]);
        assert.equal(exitCode, 255, name);
        assert.ok(transcript.endsWith('^C\n'), `${name}: the console ends with ^C`);
        const view = await endView();
        assert.deepEqual(view.lines, ['255 preruseno'], name);
        assert.match(view.status, /navratovy kod 255 \(preruseno\)/, `${name}: the exit code is shown`);
      }
    });

    for (const [how, pick] of [['the folder input', chooseFolder], ['the directory picker', pickFolder]]) {
      const skip = firefox && pick === chooseFolder && 'BiDi cannot put a folder into a file input';
      test(`a folder through ${how} lists the same 8.3 names in the same order as on Linux`, { skip }, async () => {
        // Long, lower-case, accented and same-but-for-case names, a hidden
        // file and a subdirectory beside a file outside the record directory.
        const folder = join(here, 'folder_names');
        await pick(page, folder);
        const { exitCode } = await runSession(page, work, 'folder_names', folder, [
          { shot: 'listing' },
          { keys: [press('F10', 'F10'), press('a', 'a')] },
        ]);
        assert.equal(exitCode, 0);
        assert.deepEqual((await endView()).lines, ['0 konec'], 'a folder with its file names nothing');
      });
    }

    test('a folder without velmora2.cfg is named; the console panel breaks no word', async () => {
      const folder = join(here, 'bez_nastaveni');
      await choose(folder);
      const { exitCode, transcript } = await runSession(page, work, 'bez_nastaveni', folder, []);
      assert.equal(exitCode, 1);
      assert.match(transcript, /NENALEZEN !!!\n$/);
      const view = await endView();
      assert.deepEqual(view.lines, ['1 chybi velmora2.cfg', 'Ve slozce "bez_nastaveni" neni velmora2.cfg.']);
      // The file check's line is longer than the panel is wide: it wraps, at
      // a space.
      const layout = await page.$eval('#console', (panel) => {
        const text = panel.firstChild;
        const range = document.createRange();
        const lineTops = () => new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
        range.selectNodeContents(text);
        const lines = lineTops();
        const broken = [];
        for (const word of text.data.matchAll(/\S+/g)) {
          range.setStart(text, word.index);
          range.setEnd(text, word.index + word[0].length);
          if (lineTops() > 1) broken.push(word[0]);
        }
        return { lines, written: text.data.split('\n').filter(Boolean).length, broken };
      });
      assert.ok(layout.lines > layout.written, `a line wraps (${layout.lines} on screen, ${layout.written} written)`);
      assert.deepEqual(layout.broken, []);
    });
  });
}
