// The web page's figures in headless Chromium: page load to the first frame,
// bytes transferred, the files' gzipped size, and the CPU time of the page's
// renderer process while the main menu idles for 10 s.
//   node bench/web_figures.mjs [SITE_DIR]   (after make web and make web-test's npm ci)
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openBrowser, until } from '../tests/web/browser.mjs';

const site = resolve(process.argv[2] || 'build/web');
const kLoads = 3;
const kIdleMs = 10000;
// The engine's background compilation of the module (its optimising tier)
// runs for a moment after the first frames; idle is measured after it.
const kSettleMs = 2000;
// The console phase's own pauses before the program opens graphics mode.
const kConsolePausesMs = 654;

let gzipped = 0;
for (const name of readdirSync(site)) gzipped += gzipSync(readFileSync(join(site, name)), { level: 9 }).length;

// One load in a fresh browser profile (no cache, no compiled module kept);
// `idle` then measures the main menu waiting.
async function load(idle) {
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
    const figures = await page.evaluate(() => ({
      firstPaintMs: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
      startMs: VelmoraPage.state.startMs,
      firstFrameMs: VelmoraPage.state.firstFrameMs,
    }));
    figures.transferred = transferred;
    if (!idle) return figures;

    const system = await session.browser.target().createCDPSession();
    const { processInfo } = await system.send('SystemInfo.getProcessInfo');
    // Every renderer process (the page's own, and spare ones that stay idle),
    // from the kernel's run time of each thread: Chromium's own figure counts
    // in 10 ms ticks.
    const renderers = processInfo.filter((info) => info.type === 'renderer').map((info) => info.id);
    const rendererCpu = () => renderers.reduce((sum, pid) => {
      const tasks = `/proc/${pid}/task`;
      return readdirSync(tasks).reduce((threads, tid) => {
        try {
          return threads + Number(readFileSync(`${tasks}/${tid}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
        } catch {
          return threads;  // a thread that ended meanwhile
        }
      }, sum);
    }, 0);
    const counters = () => page.evaluate(() => [VelmoraPage.state.frames, VelmoraPage.state.waits]);
    await new Promise((done) => setTimeout(done, kSettleMs));
    const cpuBefore = rendererCpu();
    const [framesBefore, waitsBefore] = await counters();
    await new Promise((done) => setTimeout(done, kIdleMs));
    figures.cpuSeconds = rendererCpu() - cpuBefore;
    const [framesAfter, waitsAfter] = await counters();
    figures.frames = framesAfter - framesBefore;
    figures.waits = waitsAfter - waitsBefore;
    return figures;
  } finally {
    await session.close();
  }
}

const loads = [];
for (let i = 0; i < kLoads; ++i) loads.push(await load(i === kLoads - 1));
const median = (key) => loads.map((figures) => figures[key]).sort((a, b) => a - b)[kLoads >> 1];
const ms = (value) => `${value.toFixed(0)} ms`;
const { cpuSeconds, frames, waits } = loads[kLoads - 1];

console.log(`median of ${kLoads} loads, each in a fresh profile:`);
console.log(`  page load to the page's first paint: ${ms(median('firstPaintMs'))}`);
console.log(`  page load to the program's start: ${ms(median('startMs'))}`);
console.log(`  page load to first frame: ${ms(median('firstFrameMs'))}, ` +
            `${ms(median('firstFrameMs') - kConsolePausesMs)} beyond the console phase's ` +
            `${kConsolePausesMs} ms of pauses (goal 300 ms)`);
console.log(`bytes transferred (gzip from the server): ${median('transferred')}`);
console.log(`files gzipped -9 together: ${gzipped} bytes (goal 256000)`);
console.log(`renderer CPU over ${kIdleMs / 1000} s idle in the main menu (from ${kSettleMs / 1000} s after it): ` +
            `${(cpuSeconds * 1000).toFixed(0)} ms = ${(cpuSeconds * 100 / (kIdleMs / 1000)).toFixed(2)} % ` +
            `of one core (goal 1 %); the program waited ${waits} times and put ${frames} frames ` +
            '(the clock) on the canvas');
