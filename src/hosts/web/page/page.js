'use strict';
// The page's side of the web host (web_host.cpp calls VelmoraPage) and the
// page around the canvas: buttons, console panel, folders, scaling.

const VelmoraPage = (() => {
  const kWidth = 640;
  const kHeight = 480;
  const kKeyQueueLimit = 256;
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const stage = $('stage');
  const panel = $('console');
  const status = $('status');
  const restartButton = $('restart');

  const keys = [];
  let breakPending = false;
  let wakeUp = null;
  let image = null;
  let running = null;  // the run's promise while the program runs
  let directory = '/demo';
  let folderCount = 0;
  let lastLook = {};
  // What tests and figures read: every console write, frames put on the
  // canvas, how many times the program waited, and how many keys it had
  // taken when it last waited for one.
  const state = {
    transcript: '',
    frames: 0,
    waits: 0,
    startMs: null,
    firstFrameMs: null,
    keysTaken: 0,
    settledAfter: -1,
    exitCode: null,
    runs: 0,
  };

  function setStatus(text) {
    status.textContent = text;
  }

  // The largest whole number of device pixels per pixel that fits the stage.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const scale = Math.max(1, Math.floor(Math.min(box.width * ratio / kWidth,
                                                  box.height * ratio / kHeight)));
    canvas.style.width = `${kWidth * scale / ratio}px`;
    canvas.style.height = `${kHeight * scale / ratio}px`;
  }

  function clearCanvas() {
    context.fillStyle = '#000';
    context.fillRect(0, 0, kWidth, kHeight);
  }

  function wake() {
    if (wakeUp) wakeUp();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    stage.requestFullscreen().then(() => {
      // Esc and the browser's own shortcuts reach the program only under a
      // keyboard lock; without one Esc leaves full screen.
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock().catch(() => {});
    }, () => {});
    canvas.focus();
  }

  function modifierBits(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.getModifierState('NumLock') ? 8 : 0) |
           (event.getModifierState('AltGraph') ? 16 : 0);
  }

  function onKeyDown(event) {
    if (!running) return;
    if (event.altKey && event.code === 'Enter') {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    event.preventDefault();
    if (keys.length < kKeyQueueLimit) {
      keys.push({ code: event.code, key: event.key, modifiers: modifierBits(event) });
    }
    wake();
  }

  function onKeyUp(event) {
    // A lone Alt released would open the browser's menu on some systems.
    if (running) event.preventDefault();
  }

  function run(path) {
    directory = path;
    keys.length = 0;
    breakPending = false;
    panel.textContent = '';
    clearCanvas();
    restartButton.hidden = true;
    state.exitCode = null;
    state.transcript = '';
    state.keysTaken = 0;
    state.settledAfter = -1;
    lastLook = {};
    state.runs += 1;
    if (state.startMs === null) state.startMs = performance.now();
    setStatus('Program bezi');
    canvas.focus();
    running = Module.ccall('velmora_run', 'number', ['string'], [path], { async: true }).then(
      (code) => {
        running = null;
        state.exitCode = code;
        setStatus(`Program skoncil, navratovy kod ${code}`);
        restartButton.hidden = false;
        restartButton.focus();
      },
      (error) => {
        running = null;
        setStatus(`Chyba: ${error}`);
        throw error;
      });
    return running;
  }

  // Ends the running program through the break path, then runs `path`.
  async function runAfterBreak(path) {
    if (running) {
      breakPending = true;
      wake();
      await running;
    }
    return run(path);
  }

  const isConfig = (name) => /^velmora2\.cfg$/i.test(name);
  const isRecords = (name) => /^zaznamy$/i.test(name);

  // Puts a folder's configuration and record directory into the module's
  // file system, read-only; entries are {path, data}, data null for a
  // directory. Only velmora2.cfg and ZAZNAMY/ (any case) are taken, and of
  // the record directory's subdirectories only their names, which take part
  // in the short names.
  function mountEntries(entries) {
    folderCount += 1;
    const root = `/slozka${folderCount}`;
    const directories = new Set();
    const files = [];
    for (const { path, data } of entries) {
      const parts = path.split('/');
      if (parts.length === 1) {
        if (data !== null && isConfig(path)) files.push({ path, data });
        if (data === null && isRecords(path)) directories.add(path);
        continue;
      }
      if (!isRecords(parts[0])) continue;
      directories.add(parts[0]);
      if (parts.length === 2 && data !== null) files.push({ path, data });
      else directories.add(parts.slice(0, 2).join('/'));
    }
    const FS = Module.FS;
    FS.mkdir(root);
    const byDepth = [...directories].sort((a, b) => a.split('/').length - b.split('/').length);
    for (const name of byDepth) FS.mkdir(`${root}/${name}`);
    for (const { path, data } of files) {
      FS.writeFile(`${root}/${path}`, data);
      FS.chmod(`${root}/${path}`, 0o444);
    }
    for (const name of byDepth.reverse()) FS.chmod(`${root}/${name}`, 0o555);
    return root;
  }

  // Reads only what mountEntries takes, so a large folder costs nothing.
  async function entriesOfHandle(handle, prefix, inRecords, entries) {
    for await (const [name, child] of handle.entries()) {
      const path = prefix + name;
      if (child.kind === 'directory') {
        entries.push({ path, data: null });
        if (!inRecords && isRecords(name)) await entriesOfHandle(child, `${path}/`, true, entries);
      } else if (inRecords || isConfig(name)) {
        entries.push({ path, data: new Uint8Array(await (await child.getFile()).arrayBuffer()) });
      }
    }
    return entries;
  }

  async function entriesOfFileList(files) {
    const entries = [];
    for (const file of files) {
      // "chosen/ZAZNAMY/X.TXT": the chosen folder's own name comes first.
      const parts = (file.webkitRelativePath || file.name).split('/').slice(1);
      const path = parts.join('/');
      if ((parts.length === 1 && isConfig(parts[0])) || (parts.length === 2 && isRecords(parts[0]))) {
        entries.push({ path, data: new Uint8Array(await file.arrayBuffer()) });
      } else if (parts.length > 2 && isRecords(parts[0])) {
        entries.push({ path, data: null });  // names a subdirectory only
      }
    }
    return entries;
  }

  async function runEntries(entries) {
    return runAfterBreak(mountEntries(entries));
  }

  // A folder from the File System Access API's directory picker.
  async function runHandle(handle) {
    return runEntries(await entriesOfHandle(handle, '', false, []));
  }

  async function openFolder() {
    if (window.showDirectoryPicker) {
      let handle;
      try {
        handle = await window.showDirectoryPicker({ mode: 'read' });
      } catch (error) {
        canvas.focus();
        if (error.name === 'AbortError') return;
        throw error;
      }
      await runHandle(handle);
      return;
    }
    $('folder').click();
  }

  $('folder').addEventListener('change', async (event) => {
    const files = [...event.target.files];
    event.target.value = '';
    if (files.length > 0) await runEntries(await entriesOfFileList(files));
  });
  $('open').addEventListener('click', () => { openFolder(); });
  $('break').addEventListener('click', () => {
    breakPending = true;
    wake();
    canvas.focus();
  });
  $('fullscreen').addEventListener('click', toggleFullscreen);
  restartButton.addEventListener('click', () => { runAfterBreak(directory); });
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  // Ctrl+F4 and Ctrl+W close the tab whatever the page does, and Ctrl+F4 is
  // one of the program's keys: while it runs, leaving the page asks first.
  window.addEventListener('beforeunload', (event) => {
    if (running) event.preventDefault();
  });
  // A hidden page's timers are held back for up to a minute: on coming back,
  // the waiting program looks at the clock at once.
  document.addEventListener('visibilitychange', wake);
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  clearCanvas();
  fit();

  return {
    state,
    runHandle,
    openDisplay() {
      clearCanvas();
    },
    closeDisplay() {
      clearCanvas();
    },
    present(pointer, x, y, width, height) {
      const buffer = Module.HEAPU8.buffer;
      if (!image || image.data.buffer !== buffer || image.pointer !== pointer) {
        image = new ImageData(new Uint8ClampedArray(buffer, pointer, kWidth * kHeight * 4), kWidth, kHeight);
        image.pointer = pointer;
      }
      context.putImageData(image, 0, 0, x, y, width, height);
      state.frames += 1;
      if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
    },
    consoleWrite(text) {
      state.transcript += text;
      panel.textContent += text;
      panel.scrollTop = panel.scrollHeight;
    },
    consoleClear() {
      panel.textContent = '';
    },
    takeBreak() {
      const pending = breakPending;
      breakPending = false;
      return pending;
    },
    takeKey() {
      const down = keys.shift();
      if (down) state.keysTaken += 1;
      return down;
    },
    // Every look for input; settled is a look for a key with nothing taken
    // or drawn since the one before, as a pass that drew may draw after its
    // look, or a key read, which draws nothing until its key.
    look(forKey, untilInput) {
      if (!forKey) {
        lastLook = {};
        return;
      }
      if (untilInput || (lastLook.keys === state.keysTaken && lastLook.frames === state.frames)) {
        state.settledAfter = state.keysTaken;
      }
      lastLook = { keys: state.keysTaken, frames: state.frames };
    },
    // A negative ms waits for a key or a break only.
    wait(ms) {
      if (keys.length > 0 || breakPending) return Promise.resolve();
      state.waits += 1;
      return new Promise((resolve) => {
        const timer = ms >= 0 ? setTimeout(done, ms) : null;
        function done() {
          clearTimeout(timer);
          wakeUp = null;
          resolve();
        }
        wakeUp = done;
      });
    },
    start() {
      run(directory);
    },
  };
})();

var Module = {
  onRuntimeInitialized() {
    VelmoraPage.start();
  },
};
