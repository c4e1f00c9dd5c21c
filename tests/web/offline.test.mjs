// The page kept by its service worker: installable, after one visit it
// starts with the server stopped, frame for frame the replay's, and a new
// build served replaces the kept one.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { canvasRgb, kEngines, openBrowser, until } from './browser.mjs';
import { assertSameFrame, localStart, root, runReplay, site } from './replay.mjs';

const demoSettled = () => VelmoraPage.state.runs === 1 && VelmoraPage.state.settledAfter === 0;
const keptVersions = () => caches.keys();
const workerVersion = (dir) => readFileSync(join(dir, 'sw.js'), 'utf8').match(/'(velmora2-[0-9a-f]+)'/)[1];

for (const engine of kEngines) {
  test(`${engine}: the page starts without its server, and a new build replaces the kept one`, async () => {
    const work = mkdtempSync(join(tmpdir(), `velmora2-offline-${engine}-`));
    const served = join(work, 'site');
    cpSync(site, served, { recursive: true });
    const session = await openBrowser(served, engine);
    try {
      const page = await session.browser.newPage();
      page.on('pageerror', (error) => console.error(`${engine}: page error: ${error.message}`));
      // Reloading while the program runs asks first.
      page.on('dialog', (dialog) => dialog.accept());
      await page.goto(session.url);
      await until(page, demoSettled, undefined, 'the demo to wait for a key');
      await until(page, () => navigator.serviceWorker.controller !== null, undefined, 'the worker');
      assert.deepEqual(await page.evaluate(keptVersions), [workerVersion(served)]);
      if (engine === 'chromium') {
        // Chromium's own check of the manifest, its icons and the worker.
        const cdp = await page.createCDPSession();
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'installable');
      }

      await session.stopServer();
      const start = localStart();
      await page.reload();
      await until(page, demoSettled, undefined, 'the demo without the server');
      const replayed = runReplay(join(root, 'demo'), start, ['shot:first'], join(work, 'replay'));
      assertSameFrame(await canvasRgb(page), replayed.frame('first'), 'the first frame without the server');

      // A new build: another page, and the worker the build writes for it.
      const index = join(served, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('<title>Velmora II</title>',
                                                               '<title>Velmora II (nove)</title>'));
      const written = spawnSync('cmake', [`-DSITE=${served}`,
                                          `-DTEMPLATE=${join(root, 'src/hosts/web/page/sw.js.in')}`,
                                          '-P', join(root, 'cmake/WebWorker.cmake')], { encoding: 'utf8' });
      assert.equal(written.status, 0, written.stderr);
      const version = workerVersion(served);
      await session.serveAgain(served);
      // This load is still the kept one; it finds the new worker, which
      // keeps the new build and drops the old.
      await page.reload();
      await until(page, async (want) => JSON.stringify(await caches.keys()) === want,
                  JSON.stringify([version]), 'the new build to be kept alone');
      await page.reload();
      assert.equal(await page.title(), 'Velmora II (nove)');
    } finally {
      await session.close();
      rmSync(work, { recursive: true, force: true });
    }
  });
}
