// Headless Debian Chromium or Firefox ESR under puppeteer-core (Firefox over
// WebDriver BiDi), the page served from 127.0.0.1, and what the tests and the
// figures read back from it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../../tools/web-serve.mjs';

export const kWidth = 640;
export const kHeight = 480;
export const kEngines = ['chromium', 'firefox'];

function launchOptions(engine, profile) {
  if (engine === 'firefox') {
    return {
      browser: 'firefox',
      executablePath: process.env.VELMORA_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      // Headless Firefox's screen, which full screen fills, as large as
      // Chromium's window.
      env: { ...process.env, MOZ_HEADLESS_WIDTH: '1400', MOZ_HEADLESS_HEIGHT: '1100' },
    };
  }
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return {
    executablePath: process.env.VELMORA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  };
}

// `site` is served on a free port; `stopServer` and `serveAgain` (the same
// port, so the same origin) let a test take the server away and back.
export async function openBrowser(site, engine = 'chromium') {
  let server = await serve(site);
  const { port } = server.address();
  const profile = mkdtempSync(join(tmpdir(), `velmora2-${engine}-`));
  const browser = await puppeteer.launch(launchOptions(engine, profile));
  const stopServer = () => new Promise((done) => {
    server.close(done);
    server.closeAllConnections();
  });
  return {
    browser,
    engine,
    profile,
    url: `http://127.0.0.1:${port}/`,
    stopServer,
    async serveAgain(dir) {
      server = await serve(dir, port);
    },
    async close() {
      await browser.close();
      await stopServer();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Resolves once `predicate` (run in the page) holds, polling the page.
export async function until(page, predicate, arg, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (await page.evaluate(predicate, arg)) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

// The canvas's pixels as RGB, read back with getImageData; with `shown`,
// what the page shows of them instead: a screenshot of the canvas's box (at
// one device pixel per pixel of the frame), decoded by the page.
export async function canvasRgb(page, shown = false) {
  const screenshot = shown ? await page.screenshot({
    encoding: 'base64',
    clip: await page.evaluate(() => {
      const { x, y, width, height } = document.getElementById('screen').getBoundingClientRect();
      return { x, y, width, height };
    }),
  }) : null;
  const base64 = await page.evaluate(async (png) => {
    let rgba = VelmoraPage.canvasPixels();
    if (png) {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
    }
    let binary = '';
    for (let i = 0; i < rgba.length; i += 4) {
      binary += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return btoa(binary);
  }, screenshot);
  return Buffer.from(base64, 'base64');
}

// An indexed PNG of the replay (bit depth 1 to 8, no interlace) as RGB.
export function pngRgb(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let depth = 0;
  let palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      if (body[9] !== 3 || body[12] !== 0) throw new Error('not an indexed, non-interlaced PNG');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = Math.ceil(width * depth / 8);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x > 0 ? rows[y * stride + x - 1] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x > 0 && y > 0 ? rows[(y - 1) * stride + x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - corner);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  const perByte = 8 / depth;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const byte = rows[y * stride + Math.floor(x / perByte)];
      const shift = 8 - depth * (x % perByte + 1);
      const index = (byte >> shift) & ((1 << depth) - 1);
      palette.copy(rgb, (y * width + x) * 3, index * 3, index * 3 + 3);
    }
  }
  return { width, height, rgb };
}
