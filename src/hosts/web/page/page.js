'use strict';
// The page's side of the web host (web_host.cpp calls VelmoraPage) and the
// page around the canvas: buttons, console panel, scaling, the end.

const VelmoraPage = (() => {
  const kWidth = 640;
  const kHeight = 480;
  const kKeyQueueLimit = 256;
  const kTitle = 'Velmora II';
  // How long a notice stays in the title and the status line.
  const kNoticeMs = 2000;
  // What an exit code means, shown with it once the program has ended; an
  // operating system's error number is any other.
  const kExitMeanings = new Map([
    [0, 'konec'],
    [1, 'chybi velmora2.cfg'],
    [2, 'nelze spustit graficky rezim'],
    [3, 'slozka nenalezena'],
    [203, 'nedostatek pameti'],
    [255, 'preruseno'],
  ]);
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  // Drawn offscreen, a frame goes to the compositor without a frame of the
  // page's own: the clock's second costs the renderer far less.
  const surface = canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas;
  const context = surface.getContext('2d', { alpha: false });
  const stage = $('stage');
  const panel = $('console');
  const status = $('status');
  const ending = $('ending');
  const restartButton = $('restart');
  const breakButton = $('break');
  const fullscreenButton = $('fullscreen');

  const keys = [];
  let breakPending = false;
  let wakeUp = null;
  let image = null;
  let running = null;  // the run's promise while the program runs
  let directory = '/demo';
  // The chosen folder's line when it has no velmora2.cfg, shown at the end.
  let folderNote = '';
  let folderCount = 0;
  let lastLook = {};
  let framesMirrored = 0;
  // The box, [x1, y1, x2, y2], around what was put on the canvas since the
  // outline was last read.
  const kNothing = [0, 0, -1, -1];
  let unread = kNothing;
  let noticeTimer = null;
  // What tests and figures read: every console write, frames put on the
  // canvas, how many times the program waited, and how many keys it had
  // taken when it last waited for one; keyTyped tells the key bar that a
  // keyboard is there.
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
    keyTyped: false,
  };

  function setStatus(text) {
    status.textContent = text;
  }

  // As the window's title tells of its commands, for two seconds.
  function showNotice(text) {
    clearTimeout(noticeTimer);
    document.title = `${kTitle} - ${text}`;
    setStatus(text[0].toUpperCase() + text.slice(1));
    noticeTimer = setTimeout(() => {
      document.title = kTitle;
      if (running) setStatus('Program bezi');
    }, kNoticeMs);
  }

  // Ctrl+Shift+C (the letter by what the layout types, else by its place)
  // and Ctrl+Insert (either Insert), as in the window.
  function isCopyChord(event) {
    if (!event.ctrlKey || event.altKey) return false;
    const letterC = event.key.toLowerCase() === 'c' ||
                    (event.code === 'KeyC' && !/^[a-z]$/i.test(event.key));
    const insert = event.code === 'Insert' || event.code === 'Numpad0';
    return event.shiftKey ? letterC : insert;
  }

  // What the module reads of the frame while the program waits: 'text' or
  // 'outline'. Called directly: ccall would wait for the sleeping program.
  // The outline is told what was put on the canvas since it was last read,
  // and compares nothing while that is the clock alone.
  function screen(what) {
    if (what === 'text') return Module.UTF8ToString(Module._velmora_screen_text());
    const [x1, y1, x2, y2] = unread;
    unread = kNothing;
    return Module.UTF8ToString(Module._velmora_screen_outline(x1, y1, x2, y2));
  }

  // The screen's text on the clipboard, one line per row of text.
  async function copyScreenText() {
    const text = screen('text');
    try {
      await navigator.clipboard.writeText(text);
      showNotice('text obrazovky zkopirovan');
    } catch {
      showNotice('text nelze zkopirovat');
    }
  }

  // The largest whole number of device pixels per pixel that fits the stage;
  // a stage smaller than the frame (a phone's screen) takes it scaled down to
  // fit, by a fraction, its pixels still drawn square-edged.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const fits = Math.min(box.width / kWidth, box.height / kHeight);
    const scale = fits >= 1 ? Math.max(1, Math.floor(fits * ratio)) / ratio : fits;
    canvas.style.width = `${kWidth * scale}px`;
    canvas.style.height = `${kHeight * scale}px`;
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

  // Hands the program one keydown, {code, key, modifiers}, as the keyboard's
  // and the key bar's alike.
  function sendKey(down) {
    if (!running) return;
    if (keys.length < kKeyQueueLimit) keys.push(down);
    wake();
  }

  function onKeyDown(event) {
    // A system keyboard's typing that only its input event tells.
    if (event.isComposing || event.key === 'Unidentified') return;
    state.keyTyped = true;
    if (!running) return;
    event.preventDefault();
    // Alt with either Enter, as in the window.
    if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (isCopyChord(event)) {
      if (!event.repeat) copyScreenText();
      return;
    }
    sendKey({ code: event.code, key: event.key, modifiers: modifierBits(event) });
  }

  function onKeyUp(event) {
    // A lone Alt released would open the browser's menu on some systems.
    if (running) event.preventDefault();
  }

  function setRunning(on) {
    breakButton.disabled = !on;
    fullscreenButton.disabled = !on || !document.fullscreenEnabled;
    restartButton.hidden = on;
    stage.classList.toggle('ended', !on);
    document.dispatchEvent(new CustomEvent('velmora-running', { detail: on }));
  }

  function showEnd(code) {
    const meaning = kExitMeanings.get(code) ?? 'chyba systemu';
    ending.replaceChildren();
    for (const line of [`${code} ${meaning}`, folderNote]) {
      if (!line) continue;
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      ending.append(paragraph);
    }
    setStatus(`Program skoncil, navratovy kod ${code} (${meaning})`);
    setRunning(false);
    // The buttons are outside the full screen stage.
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    restartButton.focus();
  }

  // Runs the program in `path`; `note` is the folder's line for the end.
  function run(path, note) {
    directory = path;
    folderNote = note;
    keys.length = 0;
    breakPending = false;
    panel.textContent = '';
    clearCanvas();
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
        showEnd(code);
      },
      (error) => {
        running = null;
        setStatus(`Chyba: ${error}`);
        setRunning(false);
        throw error;
      });
    setRunning(true);
    return running;
  }

  // Ends the running program through the break path, then runs `path`.
  async function runAfterBreak(path, note) {
    if (running) {
      breakPending = true;
      wake();
      await running;
    }
    return run(path, note);
  }

  // Runs the program on a chosen folder, {name, entries} of VelmoraFolders.
  async function runFolder({ name, entries }) {
    folderCount += 1;
    const root = `/slozka${folderCount}`;
    const hasConfig = VelmoraFolders.mount(Module.FS, root, entries);
    const where = name ? `Ve slozce "${name}"` : 'Ve vybrane slozce';
    return runAfterBreak(root, hasConfig ? '' : `${where} neni velmora2.cfg.`);
  }

  async function runHandle(handle) {
    return runFolder(await VelmoraFolders.ofHandle(handle));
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
    await runFolder(await VelmoraFolders.ofFileList(files));
  });
  $('open').addEventListener('click', () => { openFolder(); });
  breakButton.addEventListener('click', () => {
    breakPending = true;
    wake();
    canvas.focus();
  });
  fullscreenButton.addEventListener('click', toggleFullscreen);
  restartButton.addEventListener('click', () => { runAfterBreak(directory, folderNote); });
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
  // The page's files kept for a start without the server (sw.js).
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => { navigator.serviceWorker.register('sw.js').catch(() => {}); });
  }

  return {
    state,
    runHandle,
    sendKey,
    screen,
    // The canvas's pixels, RGBA, as the tests compare them.
    canvasPixels() {
      return context.getImageData(0, 0, kWidth, kHeight).data;
    },
    openDisplay() {
      clearCanvas();
    },
    // The last frame stays on the canvas: it is what the end shows, dimmed.
    closeDisplay() {},
    present(pointer, x, y, width, height) {
      const buffer = Module.HEAPU8.buffer;
      if (!image || image.data.buffer !== buffer || image.pointer !== pointer) {
        image = new ImageData(new Uint8ClampedArray(buffer, pointer, kWidth * kHeight * 4), kWidth, kHeight);
        image.pointer = pointer;
      }
      context.putImageData(image, 0, 0, x, y, width, height);
      unread = unread[2] < unread[0] ? [x, y, x + width - 1, y + height - 1]
        : [Math.min(unread[0], x), Math.min(unread[1], y),
           Math.max(unread[2], x + width - 1), Math.max(unread[3], y + height - 1)];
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
      // The mirror reads the frame shown while the program waits.
      if (state.frames !== framesMirrored) {
        framesMirrored = state.frames;
        document.dispatchEvent(new Event('velmora-frame'));
      }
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
      $('open').disabled = false;
      run(directory, '');
    },
  };
})();

var Module = {
  onRuntimeInitialized() {
    VelmoraPage.start();
  },
};
