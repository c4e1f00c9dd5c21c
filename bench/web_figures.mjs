// The web page's figures in headless Chromium: page load to the first frame,
// bytes transferred, the files' gzipped size, and the CPU time of the page's
// renderer process while the main menu idles for 10 s.
//   node bench/web_figures.mjs [SITE_DIR]   (after make web and make web-test's npm ci)
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openBrowser, until } from '../tests/web/browser.mjs';

const site = resolve(process.argv[2] || 'build/web');
const kIdleMs = 10000;
// The engine's background compilation of the module (its optimising tier)
// runs for a moment after the first frames; idle is measured after it.
const kSettleMs = 2000;

let gzipped = 0;
for (const name of readdirSync(site)) gzipped += gzipSync(readFileSync(join(site, name)), { level: 9 }).length;

const session = await openBrowser(site);
try {
  const [blank] = await session.browser.pages();
  const page = await session.browser.newPage();
  await blank.close();
  const network = await page.createCDPSession();
  await network.send('Network.enable');
  let transferred = 0;
  network.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
  await page.setViewport({ width: 1400, height: 800 });
  await page.goto(session.url);
  await until(page, () => VelmoraPage.state.settledAfter === 0, undefined, 'the main menu');
  const { startMs, firstFrameMs } = await page.evaluate(() => VelmoraPage.state);
  const firstPaintMs = await page.evaluate(
    () => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN);

  const system = await session.browser.target().createCDPSession();
  // Every renderer process: the page's own, and spare ones that stay idle.
  const rendererCpu = async () => {
    const { processInfo } = await system.send('SystemInfo.getProcessInfo');
    return processInfo.filter((info) => info.type === 'renderer')
                      .reduce((sum, info) => sum + info.cpuTime, 0);
  };
  await new Promise((done) => setTimeout(done, kSettleMs));
  const cpuBefore = await rendererCpu();
  const framesBefore = await page.evaluate(() => VelmoraPage.state.frames);
  await new Promise((done) => setTimeout(done, kIdleMs));
  const cpuSeconds = (await rendererCpu()) - cpuBefore;
  const frames = (await page.evaluate(() => VelmoraPage.state.frames)) - framesBefore;

  console.log(`page load to the page's first paint: ${firstPaintMs.toFixed(0)} ms`);
  console.log(`page load to the program's start: ${startMs.toFixed(0)} ms`);
  console.log(`page load to first frame: ${firstFrameMs.toFixed(0)} ms ` +
              '(654 ms of it the console phase\'s own pauses)');
  console.log(`bytes transferred (gzip from the server): ${transferred}`);
  console.log(`files gzipped -9 together: ${gzipped} bytes (goal 256000)`);
  console.log(`renderer CPU over ${kIdleMs / 1000} s idle in the main menu (from ${kSettleMs / 1000} s after it): ` +
              `${(cpuSeconds * 1000).toFixed(0)} ms = ${(cpuSeconds * 100 / (kIdleMs / 1000)).toFixed(2)} % of one core` +
              ` (${frames} frames: the clock)`);
} finally {
  await session.close();
}
