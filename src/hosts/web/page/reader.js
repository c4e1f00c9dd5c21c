'use strict';
// What a screen reader follows of the frame: a mirror out of sight, with the
// roles it needs, of the screen's outline (velmora_screen_outline, read from
// the module whenever the program waits on a new frame): the menu bar and
// its selected title, the open submenu and its selected row, a box, the exit
// question, the password field's length (never its content), the message
// log as a live region, the record listing. The focus follows the selection
// while it is on the frame or in the mirror, so a screen reader says what is
// selected as it moves; the keys still reach the program, whose handler is
// the window's.

(() => {
  const root = document.getElementById('reader');

  function element(tag, attributes = {}, text = '') {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
    made.textContent = text;
    return made;
  }

  const menubar = element('div', { role: 'menubar', 'aria-label': 'Hlavni menu' });
  const submenu = element('div', { role: 'menu' });
  const box = element('div', { role: 'dialog', tabindex: '-1', 'aria-labelledby': 'reader-box-title',
                               'aria-describedby': 'reader-box-text' });
  const boxTitle = element('p', { id: 'reader-box-title' });
  const boxText = element('div', { id: 'reader-box-text' });
  box.append(boxTitle, boxText);
  const question = element('div', { role: 'alertdialog', tabindex: '-1',
                                    'aria-labelledby': 'reader-question',
                                    'aria-describedby': 'reader-answers' });
  const questionText = element('p', { id: 'reader-question' });
  const answers = element('p', { id: 'reader-answers' });
  question.append(questionText, answers);
  const gate = element('div', { role: 'dialog', tabindex: '-1', 'aria-labelledby': 'reader-prompt' });
  const prompt = element('p', { id: 'reader-prompt' });
  const field = element('p', { role: 'status' });
  gate.append(prompt, field);
  const listing = element('ul', { 'aria-label': 'Zaznamy' });
  const log = element('div', { role: 'log', 'aria-live': 'polite', 'aria-label': 'Hlaseni' });
  const parts = [menubar, submenu, box, question, gate, listing];
  root.append(...parts, log);

  let shown = '';
  let logged = new Map();  // line -> its element, for the lines the log shows

  // `list`'s children as `texts` in elements made by `make`, those alike kept.
  function fill(list, texts, make) {
    while (list.children.length > texts.length) list.lastElementChild.remove();
    texts.forEach((text, index) => {
      const child = list.children[index] ?? list.appendChild(make());
      if (child.textContent !== text) child.textContent = text;
    });
  }

  const menuItem = () => element('div', { role: 'menuitem', tabindex: '-1' });

  function showLog(lines) {
    const now = new Map();
    for (const line of lines) {
      // New lines are appended, which the live region announces; those
      // scrolled out go quietly.
      now.set(line, logged.get(line) ?? log.appendChild(element('p', {}, line)));
    }
    for (const [line, paragraph] of logged) if (!now.has(line)) paragraph.remove();
    logged = now;
  }

  function fieldText(outline) {
    return outline.gateMessage || `Zadano znaku: ${outline.passwordLength}`;
  }

  function render(outline) {
    fill(menubar, outline.menu, menuItem);
    [...menubar.children].forEach((item, index) => {
      if (index === outline.submenuTitle) {
        item.setAttribute('aria-haspopup', 'menu');
        item.setAttribute('aria-expanded', 'true');
      } else {
        item.removeAttribute('aria-haspopup');
        item.removeAttribute('aria-expanded');
      }
    });
    fill(submenu, outline.submenu, menuItem);
    submenu.setAttribute('aria-label', outline.menu[outline.submenuTitle] ?? 'Podmenu');
    boxTitle.textContent = outline.box[0] ?? '';
    fill(boxText, outline.box.slice(1), () => element('p'));
    questionText.textContent = outline.question[0] ?? '';
    answers.textContent = outline.question.slice(1).join(' ');
    prompt.textContent = outline.gatePrompt;
    if (outline.gatePrompt && field.textContent !== fieldText(outline)) {
      field.textContent = fieldText(outline);
    }
    fill(listing, outline.listing.concat(outline.listingMore ? ['\u2026'] : []),
         () => element('li'));
    menubar.hidden = outline.menu.length === 0;
    submenu.hidden = outline.submenu.length === 0;
    box.hidden = outline.box.length === 0;
    question.hidden = outline.question.length === 0;
    gate.hidden = !outline.gatePrompt;
    listing.hidden = outline.listing.length === 0;
    showLog(outline.log);
    follow(outline);
  }

  // The focus on what the program asks about now, unless the person put it
  // elsewhere (the key bar's typing field, a button).
  function follow(outline) {
    const target = !question.hidden ? question
      : !box.hidden ? box
      : !gate.hidden ? gate
      : submenu.children[outline.submenuSelected] ?? menubar.children[outline.menuSelected];
    const focused = document.activeElement;
    const ours = !focused || focused === document.body || focused.id === 'screen' ||
                 root.contains(focused);
    if (target && ours && focused !== target) target.focus({ preventScroll: true });
  }

  function update() {
    const json = VelmoraPage.screen('outline');
    if (json === shown) return;
    shown = json;
    render(JSON.parse(json));
  }

  function clear() {
    shown = '';
    for (const part of parts) part.hidden = true;
    showLog([]);
  }

  // Read once the program is waiting, after the call that told of it.
  document.addEventListener('velmora-frame', () => queueMicrotask(update));
  document.addEventListener('velmora-running', clear);
  clear();
})();
