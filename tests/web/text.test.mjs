// The screen's text in the page, in headless Chromium: the screen reader's
// mirror through a session (the accessibility tree as puppeteer reads it:
// what has the focus, the log's lines, never the password), and Copy as text
// through the asynchronous clipboard, read back beside velmora2-replay's text
// of the same step. The session's frames are the replay's too.
//
// Chromium only: puppeteer reads the accessibility tree over CDP alone, and
// Firefox ESR knows no clipboard-read permission to grant; Firefox runs the
// mirror's code in session.test.mjs without these checks.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { openBrowser, until } from './browser.mjs';
import { root, site } from './replay.mjs';
import { chooseFolder, press, runSession } from './session.mjs';

const folder = join(root, 'tests/e2e/log_with_password');
const kPassword = 'Heslo1';
const kNotice = 'Velmora II - text obrazovky zkopirovan';

let session;
let page;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'velmora2-text-'));
  session = await openBrowser(site);
  await session.browser.defaultBrowserContext().overridePermissions(
    session.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  page = await session.browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(session.url);
  await until(page, () => VelmoraPage.state.runs === 1 && VelmoraPage.state.settledAfter === 0,
              undefined, 'the demo to wait for a key');
});

after(async () => {
  await session?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const nodes = (node) => [node, ...(node.children ?? []).flatMap(nodes)];

// What a screen reader is told, once the mirror has caught up: the focused
// node, the log's lines and the whole tree.
async function untilHeard(check, what) {
  let last;
  const deadline = Date.now() + 5000;
  for (;;) {
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const all = nodes(tree);
    const focused = all.find((node) => node.focused);
    const log = all.find((node) => node.role === 'log');
    const heard = {
      tree,
      all,
      focused,
      role: focused?.role,
      name: focused?.name,
      description: focused?.description ?? '',
      log: log ? nodes(log).filter((node) => node.role === 'StaticText').map((node) => node.name) : [],
      status: all.filter((node) => node.role === 'status').flatMap(nodes)
        .filter((node) => node.role === 'StaticText').map((node) => node.name),
    };
    if (check(heard)) return heard;
    last = `${heard.role} "${heard.name}" ${heard.description}`;
    if (Date.now() > deadline) throw new Error(`the mirror: ${what}; the focus is on ${last}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const focusOn = (role, name) => (heard) => heard.role === role && heard.name === name;

// The parent of the focused node in the tree.
const parentOf = (heard) => heard.all.find((node) => node.children?.includes(heard.focused));

// A copy by the chord; the clipboard's text is kept under `name`.
const copies = new Map();
function copy(name, modifiers, key) {
  return {
    act: async () => {
      for (const modifier of modifiers) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
      await until(page, (notice) => document.title === notice, kNotice, `${name}: the notice`);
      copies.set(name, await page.evaluate(() => navigator.clipboard.readText()));
      await page.evaluate(() => { document.title = 'Velmora II'; });
    },
    words: [`text:${name}`],
    keydowns: modifiers.length,
  };
}

test('a screen reader follows a session; the screen\'s text is copied as the replay reads it', async () => {
  await chooseFolder(page, folder);
  const hear = (check, what) => ({
    act: async () => {
      const heard = await untilHeard(check, what);
      assert.ok(!JSON.stringify(heard.tree).includes(kPassword), 'the password is never told');
    },
  });
  const { exitCode, replayed } = await runSession(page, work, 'reader', folder, [
    hear((heard) => focusOn('dialog', 'Zadejte vstupni heslo')(heard) &&
                    heard.status.includes('Zadano znaku: 0'), 'the gate, nothing typed'),
    { keys: [...kPassword.slice(0, 3)].map((c) => press(c, c)) },
    hear((heard) => heard.status.includes('Zadano znaku: 3'), 'three characters typed'),
    { keys: [...kPassword.slice(3)].map((c) => press(c, c)).concat([press('Enter', 'Enter')]) },
    hear((heard) => focusOn('menuitem', 'Soubor')(heard) &&
                    heard.log.includes('3: Heslo zadano a prijmuto'), 'the main menu'),
    { act: async () => {
      const { focused, all } = await untilHeard(() => true, 'the menu bar');
      const bar = all.find((node) => node.role === 'menubar');
      assert.equal(bar.name, 'Hlavni menu');
      assert.deepEqual(bar.children.map((item) => item.name),
                       ['Soubor', 'Nastaveni', 'Pracovni nastroje', 'Informace', 'Ukonceni']);
      assert.ok(bar.children.includes(focused), 'the selected title is in the bar');
    } },
    { keys: [press('ArrowRight', 'Right')] },
    hear(focusOn('menuitem', 'Nastaveni'), 'the second title'),
    { keys: [press('i', 'i')] },
    hear((heard) => focusOn('menuitem', 'Napoveda')(heard) &&
                    parentOf(heard)?.role === 'menu' && parentOf(heard).name === 'Informace' &&
                    heard.all.some((node) => node.name === 'Informace' && node.expanded) &&
                    heard.log.at(-1) === '6: Vyvolani podmenu Informace', 'the submenu'),
    { keys: [press('ArrowDown', 'Down')] },
    hear(focusOn('menuitem', 'O programu'), 'its second row'),
    copy('submenu', ['Control', 'Shift'], 'KeyC'),
    { keys: [press('Enter', 'Enter')] },
    hear((heard) => focusOn('dialog', 'Informace o programu')(heard) &&
                    heard.description.startsWith('Velmora II Naprogramovano v jazyce'), 'the box'),
    { keys: [press('Escape', 'Esc')] },
    hear(focusOn('menuitem', 'O programu'), 'back in the submenu'),
    { keys: [press('Escape', 'Esc')] },
    hear(focusOn('menuitem', 'Informace'), 'back in the menu bar'),
    { keys: [press('F10', 'F10')] },
    hear((heard) => focusOn('alertdialog', 'Opravdu ukoncit?')(heard) &&
                    heard.description === '[A/N]', 'the exit question'),
    copy('question', ['Control'], 'Insert'),
    { keys: [press('n', 'n')] },
    hear(focusOn('menuitem', 'Ukonceni'), 'the question refused'),
    { keys: [press('F10', 'F10'), press('a', 'a')] },
  ]);
  assert.equal(exitCode, 0);
  const ended = await untilHeard((heard) => !heard.all.some((node) => node.role === 'menubar'),
                                 'the end');
  assert.match(ended.status.join(' '), /Program skoncil, navratovy kod 0/);

  // The copies are the replay's texts of their steps; the clock shows again
  // only at its next second, which the two need not have reached alike.
  const withoutClock = (text) => text.replace(/ +[█▓▒░] {2}\d\d:\d\d:\d\d$/m, '');
  assert.ok(replayed.status === 0);
  for (const [name, copied] of copies) {
    const expected = readFileSync(join(work, 'reader', `${name}.txt`), 'utf8');
    assert.equal(withoutClock(copied), withoutClock(expected), `${name}: the clipboard`);
  }
  assert.match(copies.get('submenu'), /\n +O programu\n/);
  assert.match(copies.get('question'), /\n +Opravdu ukoncit\?\n/);
});
