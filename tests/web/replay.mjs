// velmora2-replay's side of a comparison: the same session run on the
// scripted host, and frames compared with the clock masked (the two clocks
// run apart).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { kHeight, kWidth, pngRgb } from './browser.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.VELMORA_WEB_DIR || join(root, 'build/web');
const replay = process.env.VELMORA_REPLAY || join(root, 'build/release/velmora2-replay');
// The clock box and its glyph on the menu bar, inclusive.
const kClockMask = { x1: 530, y1: 8, x2: 639, y2: 28 };

// The local time now, as the replay's --start takes it.
export function localStart() {
  const now = new Date();
  const two = (value) => String(value).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())} ` +
         `${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}`;
}

// Runs the replay in `folder` on `script` (shot:NAME words write NAME.png
// into `out`); returns its exit status, console and the frame of each name.
export function runReplay(folder, start, script, out) {
  const replayed = spawnSync(replay, ['--dir', folder, '--start', start, '--out', out, ...script],
                             { encoding: 'utf8' });
  const frame = (shot) => pngRgb(readFileSync(join(out, `${shot}.png`))).rgb;
  return { status: replayed.status, stdout: replayed.stdout, stderr: replayed.stderr, frame };
}

function masked(rgb) {
  const copy = Buffer.from(rgb);
  for (let y = kClockMask.y1; y <= kClockMask.y2; ++y) {
    copy.fill(0, (y * kWidth + kClockMask.x1) * 3, (y * kWidth + kClockMask.x2 + 1) * 3);
  }
  return copy;
}

export function assertSameFrame(actual, expected, shot) {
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
