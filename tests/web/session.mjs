// A session on the page beside the replay's: the steps are done on the page,
// the frames it settles on are read back, then velmora2-replay runs the same
// script and every frame, the console and the exit code must be the same.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { basename, join } from 'node:path';
import { canvasRgb, until } from './browser.mjs';
import { assertSameFrame, localStart, runReplay } from './replay.mjs';

export const press = (key, word, modifiers = []) => [key, modifiers, word];

const runs = (page) => page.evaluate(() => VelmoraPage.state.runs);

// Resolves once the run after the `before`th waits for its first key, or has
// ended without one.
export async function untilRunSettles(page, before, what) {
  await until(page, (count) => VelmoraPage.state.runs === count + 1 &&
                               (VelmoraPage.state.settledAfter === 0 ||
                                VelmoraPage.state.exitCode !== null), before, what);
}

// The folder through the page's folder input, as a person picks it.
export async function chooseFolder(page, folder) {
  const input = await page.$('#folder');
  const before = await runs(page);
  await input.uploadFile(folder);
  await untilRunSettles(page, before, 'the folder to run');
}

// The folder as the File System Access API's directory picker hands it over:
// a stand-in directory handle made in the page from the folder's files.
export async function pickFolder(page, folder) {
  const tree = (dir) => Object.fromEntries(readdirSync(dir).sort().map((name) => {
    const path = join(dir, name);
    return [name, statSync(path).isDirectory() ? tree(path)
                                               : readFileSync(path).toString('base64')];
  }));
  const before = await runs(page);
  await page.evaluate(async (name, files) => {
    const handle = (folderName, node) => ({
      kind: 'directory',
      name: folderName,
      async* entries() {
        for (const [entry, value] of Object.entries(node)) {
          if (typeof value !== 'string') {
            yield [entry, handle(entry, value)];
            continue;
          }
          const bytes = Uint8Array.from(atob(value), (c) => c.charCodeAt(0));
          yield [entry, { kind: 'file', getFile: async () => new File([bytes], entry) }];
        }
      },
    });
    VelmoraPage.runHandle(handle(name, files));
  }, basename(folder), tree(folder));
  await untilRunSettles(page, before, 'the picked folder to run');
}

// Runs the steps on the page, then the replay on the same script, and
// compares; returns the page's exit code and console, and the replay's run
// (its final frame is the last one shown). Steps:
//   {shot: NAME}                              the frame now, beside the replay's NAME
//   {keys: [[puppeteer key, modifiers, script word]...]}
//   {hold: [puppeteer key, keydowns, script word]}   the browser's repeated keydowns
//   {click: selector} or {tap: selector} or {act: async function},
//     with {words: [script words], keydowns: how many keydowns the program gets}
// After each step but a shot the program must have taken every keydown and
// settled, or ended.
export async function runSession(page, out, name, folder, steps) {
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
    if (step.click) await page.click(step.click);
    if (step.tap) await page.tap(step.tap);
    if (step.act) await step.act();
    script.push(...(step.words || []));
    sent += step.keydowns || 0;
    if (step.hold) {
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

  const replayed = runReplay(folder, start, script, join(out, name));
  assert.equal(exitCode, replayed.status, `${name}: exit code ${exitCode}, the replay's ` +
                                          `${replayed.status} (${replayed.stderr})`);
  assert.equal(transcript, replayed.stdout, `${name}: the console differs from the replay's`);
  assert.ok(replayed.stdout.endsWith(panel), `${name}: the panel shows other text`);
  for (const [shot, rgb] of frames) assertSameFrame(rgb, replayed.frame(shot), `${name}: ${shot}`);
  return { exitCode, transcript, replayed };
}
