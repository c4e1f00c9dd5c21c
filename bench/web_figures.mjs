// The web page's figures in headless Chromium: page load to the first frame,
// bytes transferred, the gzipped size of every file the page fetches, and
// what the whole browser costs while the main menu idles, beside what the
// same browser costs over the same seconds with a blank page (the browser's
// own idle: the floor, and the page's goal is to stay near it) and with a
// canvas whose clock box changes once a second (what showing a clock costs
// by itself).
//   node bench/web_figures.mjs [SITE_DIR]   (after make web and make web-test's npm ci)
// Exits 1 when a goal is missed.
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openBrowser, until } from '../tests/web/browser.mjs';

const site = resolve(process.argv[2] || 'build/web');
const kLoads = 3;
// Rounds differ by a tenth of the ratio or more; the median of five is steadier.
const kIdleRounds = 5;
const kIdleMs = 10000;
// The engine's background compilation of the module (its optimising tier)
// runs for a moment after the first frames; idle is measured after it.
const kSettleMs = 2000;
// The console phase's own pauses before the program opens graphics mode.
const kConsolePausesMs = 654;
const kGzipGoal = 256000;
const kFirstFrameGoalMs = 300;
const kIdleGoalRatio = 1.2;

let missed = false;
const verdict = (ok) => {
  if (!ok) missed = true;
  return ok ? 'ok' : 'MISSED';
};

let gzipped = 0;
for (const name of readdirSync(site)) gzipped += gzipSync(readFileSync(join(site, name)), { level: 9 }).length;

// One load in a fresh browser profile (no cache, no compiled module kept).
async function load() {
  const session = await openBrowser(site);
  try {
    const page = await session.browser.newPage();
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
    return figures;
  } finally {
    await session.close();
  }
}

// The processes under `root` (the browser's own): pid -> its kind, from
// Chromium's --type= (none: the browser process).
function processTree(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch {
      // a process that ended meanwhile
    }
  }
  const tree = new Map();
  const visit = (pid) => {
    let kind = 'browser';
    try {
      const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/);
      if (type) kind = type[1];
    } catch {
      return;
    }
    tree.set(pid, kind);
    for (const child of children.get(pid) || []) visit(child);
  };
  visit(root);
  return tree;
}

// CPU seconds and wake-ups (voluntary context switches: each is one sleep
// that ended) so far of every thread of every process under `root`, by kind.
function usage(root) {
  const byPid = new Map();
  for (const [pid, kind] of processTree(root)) {
    let cpu = 0;
    let wakes = 0;
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks) {
      try {
        // The scheduler's own run time, not the 10 ms ticks of /proc/PID/stat.
        cpu += Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
        wakes += Number(readFileSync(`/proc/${pid}/task/${tid}/status`, 'utf8')
          .match(/^voluntary_ctxt_switches:\s+(\d+)/m)[1]);
      } catch {
        // a thread that ended meanwhile
      }
    }
    byPid.set(pid, { kind, cpu, wakes });
  }
  return byPid;
}

// What the processes at `after` used since `before`, summed by kind; a
// process started in between counts from its start.
function spent(before, after) {
  const kinds = {};
  for (const [pid, { kind, cpu, wakes }] of after) {
    const start = before.get(pid) || { cpu: 0, wakes: 0 };
    kinds[kind] = kinds[kind] || { cpu: 0, wakes: 0 };
    kinds[kind].cpu += cpu - start.cpu;
    kinds[kind].wakes += wakes - start.wakes;
  }
  const total = Object.values(kinds).reduce((sum, { cpu, wakes }) => ({ cpu: sum.cpu + cpu, wakes: sum.wakes + wakes }),
                                            { cpu: 0, wakes: 0 });
  return { kinds, total };
}

// The least a page showing a clock costs: a canvas of the frame's size whose
// clock box changes once a second, at the second, and nothing else.
const kTickingCanvas = `<!doctype html><canvas width="640" height="480"></canvas><script>
const context = document.querySelector('canvas').getContext('2d');
const box = context.createImageData(79, 15);
const tick = () => {
  box.data.fill(Date.now() / 1000 & 1 ? 255 : 128);
  context.putImageData(box, 550, 11);
  setTimeout(tick, 1000 - Date.now() % 1000);
};
tick();
</script>`;

// A browser with a blank page, one with a ticking canvas and one with the
// page in its main menu, all idling over the same seconds.
async function idleRound() {
  const [blank, ticking, ours] = await Promise.all([openBrowser(site), openBrowser(site), openBrowser(site)]);
  try {
    const blankPage = await blank.browser.newPage();
    const tickingPage = await ticking.browser.newPage();
    const page = await ours.browser.newPage();
    for (const each of [blankPage, tickingPage, page]) await each.setViewport({ width: 1400, height: 800 });
    // The browsers' first tabs go, so that each has one page only.
    for (const session of [blank, ticking, ours]) {
      const [first] = await session.browser.pages();
      await first.close();
    }
    await tickingPage.setContent(kTickingCanvas);
    await page.goto(ours.url);
    await until(page, () => VelmoraPage.state.settledAfter === 0, undefined, 'the main menu');
    await new Promise((done) => setTimeout(done, kSettleMs));
    const counters = () => page.evaluate(() => [VelmoraPage.state.frames, VelmoraPage.state.waits]);
    const roots = [blank, ticking, ours].map((session) => session.browser.process().pid);
    const before = roots.map(usage);
    const [framesBefore, waitsBefore] = await counters();
    await new Promise((done) => setTimeout(done, kIdleMs));
    const after = roots.map(usage);
    const [framesAfter, waitsAfter] = await counters();
    const [blankSpent, tickingSpent, oursSpent] = roots.map((_, i) => spent(before[i], after[i]));
    return { blank: blankSpent, ticking: tickingSpent, ours: oursSpent, frames: framesAfter - framesBefore,
             waits: waitsAfter - waitsBefore };
  } finally {
    await Promise.all([blank.close(), ticking.close(), ours.close()]);
  }
}

const loads = [];
for (let i = 0; i < kLoads; ++i) loads.push(await load());
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const loadMedian = (key) => median(loads.map((figures) => figures[key]));
const ms = (value) => `${value.toFixed(0)} ms`;

const rounds = [];
for (let i = 0; i < kIdleRounds; ++i) rounds.push(await idleRound());
const seconds = kIdleMs / 1000;
const percent = (cpu) => cpu * 100 / seconds;
// The round of the median ratio, shown whole.
const ratio = (round) => round.ours.total.cpu / round.blank.total.cpu;
const middle = [...rounds].sort((a, b) => ratio(a) - ratio(b))[kIdleRounds >> 1];
const beyondPauses = loadMedian('firstFrameMs') - kConsolePausesMs;

console.log(`median of ${kLoads} loads, each in a fresh profile:`);
console.log(`  page load to the page's first paint: ${ms(loadMedian('firstPaintMs'))}`);
console.log(`  page load to the program's start: ${ms(loadMedian('startMs'))}`);
console.log(`  page load to first frame: ${ms(loadMedian('firstFrameMs'))}, ${ms(beyondPauses)} beyond the ` +
            `console phase's ${kConsolePausesMs} ms of pauses (goal ${kFirstFrameGoalMs} ms) ` +
            verdict(beyondPauses <= kFirstFrameGoalMs));
console.log(`bytes transferred (gzip from the server): ${loadMedian('transferred')}`);
console.log(`every file of the page, worker and manifest included, gzipped -9: ${gzipped} bytes ` +
            `(goal ${kGzipGoal}) ${verdict(gzipped <= kGzipGoal)}`);
console.log(`the whole browser over ${seconds} s idle (from ${kSettleMs / 1000} s after the main menu), ` +
            `${kIdleRounds} rounds, a blank page and the page side by side; the round of the median ratio:`);
for (const [name, { kinds, total }] of [['blank page', middle.blank], ['ticking canvas', middle.ticking],
                                         ['the page', middle.ours]]) {
  const parts = Object.entries(kinds).sort(([a], [b]) => a.localeCompare(b))
    .map(([kind, { cpu }]) => `${kind} ${percent(cpu).toFixed(2)}`).join(', ');
  console.log(`  ${name}: ${percent(total.cpu).toFixed(2)} % of one core, ` +
              `${(total.wakes / seconds).toFixed(0)} wake-ups/s (${parts})`);
}
console.log(`  the page / the blank page: ${ratio(middle).toFixed(2)} x CPU (goal ${kIdleGoalRatio} x) ` +
            `${verdict(ratio(middle) <= kIdleGoalRatio)}, ` +
            `${(middle.ours.total.wakes / middle.blank.total.wakes).toFixed(2)} x wake-ups; all rounds: ` +
            rounds.map((round) => ratio(round).toFixed(2)).join(', '));
const overTicking = (round) => round.ours.total.cpu / round.ticking.total.cpu;
console.log(`  the page / the ticking canvas (the least a clock costs): ${overTicking(middle).toFixed(2)} x CPU; ` +
            `the ticking canvas / the blank page: ` +
            `${(middle.ticking.total.cpu / middle.blank.total.cpu).toFixed(2)} x; all rounds: ` +
            rounds.map((round) => overTicking(round).toFixed(2)).join(', '));
console.log(`  the program waited ${middle.waits} times and put ${middle.frames} frames (the clock) on the canvas`);
process.exit(missed ? 1 : 0);
