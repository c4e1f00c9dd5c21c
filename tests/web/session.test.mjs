// The web page in headless Chromium, driven by real key events: every frame
// the canvas settles on must equal velmora2-replay's frame of the same
// session pixel for pixel (the clock masked: the two clocks run apart), and
// the console panel, the closing lines and the exit code must be the same.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { canvasRgb, kHeight, kWidth, openBrowser, pngRgb, until } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = process.env.VELMORA_WEB_DIR || join(root, 'build/web');
const replay = process.env.VELMORA_REPLAY || join(root, 'build/release/velmora2-replay');
const fixtures = join(root, 'tests/e2e');
// The clock box and its glyph on the menu bar, inclusive.
const kClockMask = { x1: 530, y1: 8, x2: 639, y2: 28 };

let session;
let page;
let work;
const requested = [];

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'velmora2-web-'));
  session = await openBrowser(site);
  page = await session.browser.newPage();
  // Room for the frame at scale 2 in full screen only: the panel takes a part
  // of the width outside it.
  await page.setViewport({ width: 1400, height: 1100 });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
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

// The folder through the page's folder input, as a person picks it.
async function chooseFolder(folder) {
  const input = await page.$('#folder');
  const runs = await page.evaluate(() => VelmoraPage.state.runs);
  await input.uploadFile(folder);
  await until(page, (count) => VelmoraPage.state.runs === count + 1 &&
                               VelmoraPage.state.settledAfter === 0, runs, 'the folder to run');
}

// The folder as the File System Access API's directory picker hands it over:
// a stand-in directory handle made in the page from the folder's files.
async function pickFolder(folder) {
  const tree = (dir) => Object.fromEntries(readdirSync(dir).sort().map((name) => {
    const path = join(dir, name);
    return [name, statSync(path).isDirectory() ? tree(path)
                                               : readFileSync(path).toString('base64')];
  }));
  const runs = await page.evaluate(() => VelmoraPage.state.runs);
  await page.evaluate(async (files) => {
    const handle = (node) => ({
      kind: 'directory',
      async* entries() {
        for (const [name, value] of Object.entries(node)) {
          if (typeof value !== 'string') {
            yield [name, handle(value)];
            continue;
          }
          const bytes = Uint8Array.from(atob(value), (c) => c.charCodeAt(0));
          yield [name, { kind: 'file', getFile: async () => new File([bytes], name) }];
        }
      },
    });
    VelmoraPage.runHandle(handle(files));
  }, tree(folder));
  await until(page, (count) => VelmoraPage.state.runs === count + 1 &&
                               VelmoraPage.state.settledAfter === 0, runs, 'the picked folder to run');
}

function localStart() {
  const now = new Date();
  const two = (value) => String(value).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())} ` +
         `${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}`;
}

function masked(rgb) {
  const copy = Buffer.from(rgb);
  for (let y = kClockMask.y1; y <= kClockMask.y2; ++y) {
    copy.fill(0, (y * kWidth + kClockMask.x1) * 3, (y * kWidth + kClockMask.x2 + 1) * 3);
  }
  return copy;
}

function assertSameFrame(actual, expected, shot) {
  const a = masked(actual);
  const b = masked(expected);
  let differing = 0;
  let first = -1;
  for (let pixel = 0; pixel < kWidth * kHeight; ++pixel) {
    if (a.compare(b, pixel * 3, pixel * 3 + 3, pixel * 3, pixel * 3 + 3) !== 0) {
      differing += 1;
      if (first < 0) first = pixel;
    }
  }
  assert.equal(differing, 0, `${shot}: ${differing} pixels differ from the replay, the first at ` +
                             `(${first % kWidth}, ${Math.floor(first / kWidth)})`);
}

// Alt+Enter or the button switches full screen, and the frame is enlarged by
// the largest whole factor that fits: `size` is the canvas's CSS width and
// height expected after the switch.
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

// Leaving the page while the program runs asks first, and staying keeps the
// program where it was.
async function leaveRefused() {
  const asked = new Promise((done) => {
    page.once('dialog', async (dialog) => {
      done(dialog.type());
      await dialog.dismiss();
    });
  });
  await page.evaluate(() => location.reload());
  const none = new Promise((done) => { setTimeout(done, 5000, 'no question').unref(); });
  assert.equal(await Promise.race([asked, none]), 'beforeunload', 'leaving the page');
}

// Runs the steps on the page, then the replay on the same script, and
// compares: steps are {keys: [[puppeteer key, modifiers, script word]...]},
// {hold: [puppeteer key, keydowns, script word]}, {shot: NAME},
// {click: selector, word} or {act: async function, keydowns: how many of its
// keydowns the program gets}; returns the page's exit code and console.
async function runSession(name, folder, steps) {
  const dir = join(work, name);
  const start = localStart();
  const script = [];
  const frames = new Map();
  let sent = 0;
  for (const step of steps) {
    if (step.shot) {
      frames.set(step.shot, await canvasRgb(page));
      script.push(`shot:${step.shot}`);
      continue;
    }
    if (step.click) {
      await page.click(step.click);
      script.push(step.word);
    }
    if (step.act) {
      await step.act();
      sent += step.keydowns || 0;
    }
    if (step.hold) {
      // A held key: the browser's repeated keydowns, each a stroke.
      const [key, times, word] = step.hold;
      for (let i = 0; i < times; ++i) await page.keyboard.down(key);
      await page.keyboard.up(key);
      for (let i = 0; i < times; ++i) script.push(word);
      sent += times;
    }
    for (const [key, modifiers = [], word] of step.keys || []) {
      for (const modifier of modifiers) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
      script.push(word);
      // The page hands the program every keydown, a modifier's too.
      sent += 1 + modifiers.length;
    }
    await until(page, (count) => VelmoraPage.state.exitCode !== null ||
                                 VelmoraPage.state.settledAfter === count,
                sent, `${name}: the program to take ${sent} keys`);
  }
  await until(page, () => VelmoraPage.state.exitCode !== null, undefined, `${name}: the end`);
  const { exitCode, transcript } = await page.evaluate(() => VelmoraPage.state);
  const panel = await page.$eval('#console', (element) => element.textContent);

  const replayed = spawnSync(replay, ['--dir', folder, '--start', start, '--out', dir, ...script],
                             { encoding: 'utf8' });
  assert.equal(exitCode, replayed.status, `${name}: exit code ${exitCode}, the replay's ` +
                                          `${replayed.status} (${replayed.stderr})`);
  assert.equal(transcript, replayed.stdout, `${name}: the console differs from the replay's`);
  assert.ok(replayed.stdout.endsWith(panel), `${name}: the panel shows other text`);
  for (const [shot, rgb] of frames) {
    const expected = pngRgb(readFileSync(join(dir, `${shot}.png`)));
    assertSameFrame(rgb, expected.rgb, `${name}: ${shot}`);
  }
  return { exitCode, transcript };
}

const press = (key, word, modifiers = []) => [key, modifiers, word];

test('the page fetches its own files only', () => {
  const elsewhere = requested.filter((url) => !url.startsWith(session.url) && !url.startsWith('data:'));
  assert.deepEqual(elsewhere, []);
  for (const name of ['page.js', 'velmora2.js', 'velmora2.wasm']) {
    assert.equal(requested.filter((url) => url === session.url + name).length, 1, `${name} once`);
  }
});

test('a session with the password gate, the menus, a box and the exit question', async () => {
  await chooseFolder(join(fixtures, 'log_with_password'));
  const { exitCode, transcript } = await runSession('log_with_password',
                                                    join(fixtures, 'log_with_password'), [
    { shot: 'gate' },
    { keys: [...'Heslo1'].map((c) => press(c, c)) }, { shot: 'typed' },
    { keys: [press('Enter', 'Enter')] }, { shot: 'menu' },
    // Alt+Enter is the page's: the program gets its Alt alone, and the frames
    // stay the replay's.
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
});

test('Ctrl+Break and the break button end the program with "^C" and 255', async () => {
  // The restart button has the focus once the program ended: Enter alone
  // starts it again.
  for (const [name, step, restart] of [
    ['ctrl_break', { keys: [press('Pause', 'Break', ['Control'])] }, () => page.keyboard.press('Enter')],
    ['break_button', { click: '#break', word: 'Break' }, () => page.click('#restart')],
  ]) {
    const runs = await page.evaluate(() => VelmoraPage.state.runs);
    await restart();
    await until(page, (count) => VelmoraPage.state.runs === count + 1 &&
                                 VelmoraPage.state.settledAfter === 0, runs, `${name}: a restart`);
    const { exitCode, transcript } = await runSession(name, join(fixtures, 'log_with_password'), [
      { shot: 'gate' }, step,
    ]);
    assert.equal(exitCode, 255, name);
    assert.ok(transcript.endsWith('^C\n'), `${name}: the console ends with ^C`);
    const status = await page.$eval('#status', (element) => element.textContent);
    assert.match(status, /255/, `${name}: the exit code is shown`);
  }
});

for (const [how, choose] of [['the folder input', chooseFolder], ['the directory picker', pickFolder]]) {
  test(`a folder through ${how} lists the same 8.3 names in the same order as on Linux`, async () => {
    // Long, lower-case, accented and same-but-for-case names, a hidden file
    // and a subdirectory beside a file outside the record directory.
    const folder = join(here, 'folder_names');
    await choose(folder);
    const { exitCode } = await runSession('folder_names', folder, [
      { shot: 'listing' },
      { keys: [press('F10', 'F10'), press('a', 'a')] },
    ]);
    assert.equal(exitCode, 0);
  });
}
