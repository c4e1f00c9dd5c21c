'use strict';
// The key bar under the frame, for a screen without a keyboard: shown on a
// coarse pointer, or once the screen is touched before any key was typed.
// Each button hands the program the keydowns its key would; one brings up the
// system keyboard, whose typing reaches the page as input, not as keys.

(() => {
  const kCtrl = 2;
  const kShift = 1;
  // Label, then the keydowns: [KeyboardEvent.code, KeyboardEvent.key, modifier bits].
  const kKeys = [
    ['F10', [['F10', 'F10', 0]]],
    ['I', [['KeyI', 'i', 0]]],
    ['U', [['KeyU', 'u', 0]]],
    ['A', [['KeyA', 'a', 0]]],
    ['N', [['KeyN', 'n', 0]]],
    ['O', [['KeyO', 'o', 0]]],
    ['Esc', [['Escape', 'Escape', 0]]],
    ['Enter', [['Enter', 'Enter', 0]]],
    ['\u2190', [['ArrowLeft', 'ArrowLeft', 0]]],
    ['\u2191', [['ArrowUp', 'ArrowUp', 0]]],
    ['\u2192', [['ArrowRight', 'ArrowRight', 0]]],
    ['\u2193', [['ArrowDown', 'ArrowDown', 0]]],
    ['\u232B', [['Backspace', 'Backspace', 0]]],
    ['Ctrl+Break', [['ControlLeft', 'Control', kCtrl], ['Pause', 'Pause', kCtrl]]],
  ];
  const bar = document.getElementById('keybar');
  const hint = bar.firstElementChild;

  const send = ([code, key, modifiers]) => VelmoraPage.sendKey({ code, key, modifiers });

  // A character the system keyboard typed, as the US keyboard's key for a
  // letter or digit (the only characters of a password), else by itself.
  function sendCharacter(character) {
    if (/^[a-z]$/i.test(character)) {
      send([`Key${character.toUpperCase()}`, character, character === character.toLowerCase() ? 0 : kShift]);
    } else if (/^[0-9]$/.test(character)) {
      send([`Digit${character}`, character, 0]);
    } else {
      send(['', character, 0]);
    }
  }

  for (const [label, downs] of kKeys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.dataset.key = label;
    if (downs.length > 1) button.className = 'wide';
    button.addEventListener('click', () => downs.forEach(send));
    bar.insertBefore(button, hint);
  }

  // Made on the first tap of its button: a text field on the page would have
  // the browser look up, over the network, what kind of form it is part of.
  let typing = null;

  function makeTyping() {
    typing = document.createElement('input');
    typing.id = 'typing';
    typing.autocomplete = 'off';
    typing.spellcheck = false;
    typing.setAttribute('autocapitalize', 'off');
    typing.setAttribute('autocorrect', 'off');
    typing.setAttribute('aria-label', 'Psani');
    bar.append(typing);
    // Enter and Backspace come as edits on some systems, as keydowns on others
    // (and then the page's keydown handler takes them, and no edit follows).
    typing.addEventListener('beforeinput', (event) => {
      if (!event.cancelable) return;
      if (event.inputType === 'deleteContentBackward') {
        event.preventDefault();
        send(['Backspace', 'Backspace', 0]);
      } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        send(['Enter', 'Enter', 0]);
      }
    });
    // Typed text, handed over once it is final (a word being composed is not).
    const takeTyped = () => {
      for (const character of typing.value) sendCharacter(character);
      typing.value = '';
    };
    typing.addEventListener('input', (event) => { if (!event.isComposing) takeTyped(); });
    typing.addEventListener('compositionend', takeTyped);
  }

  const keyboardButton = document.createElement('button');
  keyboardButton.type = 'button';
  keyboardButton.id = 'show-keyboard';
  keyboardButton.className = 'wide';
  keyboardButton.textContent = '\u2328 Psat';
  keyboardButton.addEventListener('click', () => {
    if (!typing) makeTyping();
    typing.focus();
  });
  bar.insertBefore(keyboardButton, hint);

  // A tap on the bar leaves the focus where it was: on the frame, or on the
  // typing field with the system keyboard up.
  bar.addEventListener('mousedown', (event) => event.preventDefault());

  const show = () => document.body.classList.add('touch');
  if (window.matchMedia('(pointer: coarse)').matches) show();
  window.addEventListener('touchstart', () => { if (!VelmoraPage.state.keyTyped) show(); },
                          { passive: true });
  document.addEventListener('velmora-running', (event) => { bar.disabled = !event.detail; });
})();
