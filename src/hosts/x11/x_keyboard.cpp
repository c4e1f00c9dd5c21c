/*
 * Turns X key press events into a key symbol, modifier flags and UTF-8 text for the host. Open
 * sets up an input context when it is given an input method; with no context, Read falls back to
 * Xlib's plain Latin-1 lookup. The modifier bits are read from the server when the keyboard opens
 * and again when its mapping changes, and Read tests each event's state against them. Open must
 * come before Read or MappingChanged, since both use the stored display.
 */
#include "hosts/x11/x_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "hosts/keymaps/x_keysyms.h"
#include "hosts/x11/user_locale.h"

namespace velmora {

// The key map's own numbers for X's key symbols are X's.
static_assert(kXkEscape == XK_Escape);
static_assert(kXkReturn == XK_Return);
static_assert(kXkKpEnter == XK_KP_Enter);
static_assert(kXkBackSpace == XK_BackSpace);
static_assert(kXkTab == XK_Tab);
static_assert(kXkIsoLeftTab == XK_ISO_Left_Tab);
static_assert(kXkSpace == XK_space);
static_assert(kXkF1 == XK_F1);
static_assert(kXkF2 == XK_F2);
static_assert(kXkF3 == XK_F3);
static_assert(kXkF4 == XK_F4);
static_assert(kXkF5 == XK_F5);
static_assert(kXkF6 == XK_F6);
static_assert(kXkF7 == XK_F7);
static_assert(kXkF8 == XK_F8);
static_assert(kXkF9 == XK_F9);
static_assert(kXkF10 == XK_F10);
static_assert(kXkF11 == XK_F11);
static_assert(kXkF12 == XK_F12);
static_assert(kXkPrint == XK_Print);
static_assert(kXkPause == XK_Pause);
static_assert(kXkCancel == XK_Cancel);
static_assert(kXkBreak == XK_Break);
static_assert(kXkHome == XK_Home);
static_assert(kXkLeft == XK_Left);
static_assert(kXkUp == XK_Up);
static_assert(kXkRight == XK_Right);
static_assert(kXkDown == XK_Down);
static_assert(kXkPrior == XK_Prior);
static_assert(kXkNext == XK_Next);
static_assert(kXkEnd == XK_End);
static_assert(kXkInsert == XK_Insert);
static_assert(kXkDelete == XK_Delete);
static_assert(kXkKpHome == XK_KP_Home);
static_assert(kXkKpEnd == XK_KP_End);
static_assert(kXkKpBegin == XK_KP_Begin);
static_assert(kXkKpInsert == XK_KP_Insert);
static_assert(kXkKpDelete == XK_KP_Delete);
static_assert(kXkKpMultiply == XK_KP_Multiply);
static_assert(kXkKpDivide == XK_KP_Divide);
static_assert(kXkShiftL == XK_Shift_L);
static_assert(kXkCapsLock == XK_Caps_Lock);
static_assert(kXkDeadAcute == XK_dead_acute);
static_assert(kXkOdiaeresis == XK_odiaeresis);
static_assert(kXkCyrillicShorti == XK_Cyrillic_shorti);
static_assert(kXkCyrillicEs == XK_Cyrillic_es);

namespace {

// Latin-1, which XLookupString gives without an input context, as UTF-8.
void Latin1ToUtf8(const char* latin1, int length, char* out, std::size_t size) {
  // The loop stops while two bytes and the terminator still fit, so a character is never cut in
  // half; size must be at least 1.
  std::size_t at = 0;
  for (int i = 0; i < length && at + 3 <= size; ++i) {
    const auto byte = static_cast<unsigned char>(latin1[i]);
    if (byte < 0x80) {
      out[at++] = static_cast<char>(byte);
    } else {
      // Latin-1 codes equal Unicode's, so two bytes are enough: 0xE9 becomes 0xC0 | 3 = 0xC3, then
      // 0x80 | 0x29 = 0xA9.
      out[at++] = static_cast<char>(0xC0 | (byte >> 6));
      out[at++] = static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  out[at] = '\0';
}

}  // namespace

void XKeyboard::Open(Display* display, XIM method, Window window) {
  Close();
  display_ = display;
  // Keys held in an earlier window must not make their first press here look like a repeat.
  down_.reset();
  if (method != nullptr) {
    // Made in the locale the input method was opened in.
    const UserLocale locale;
    // This may return null as well, and Read then takes the same path as without an input method.
    context_ = XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                         window, XNFocusWindow, window, nullptr);
  }
  filter_events_ = 0;
  if (context_ != nullptr) {
    XGetICValues(context_, XNFilterEvents, &filter_events_, nullptr);
    XSetICFocus(context_);
  }
  ReadModifierMasks();
}

// Does nothing harmful when repeated. Destroying the context uses its display, so this has to run
// before the display is closed.
void XKeyboard::Close() {
  if (context_ != nullptr) XDestroyIC(context_);
  context_ = nullptr;
  display_ = nullptr;
}

void XKeyboard::Focus(bool focused) {
  if (context_ == nullptr) return;
  if (focused) {
    XSetICFocus(context_);
  } else {
    XUnsetICFocus(context_);
  }
}

void XKeyboard::MappingChanged(XMappingEvent& event) {
  // Refreshes Xlib's cached key map first, because ReadModifierMasks looks its symbols up there.
  XRefreshKeyboardMapping(&event);
  if (event.request == MappingModifier || event.request == MappingKeyboard) ReadModifierMasks();
}

// The server lists eight modifiers with max_keypermod key codes each, and a modifier's row number
// is its bit in an event's state. With 4 codes per row, Num Lock found at index 17 is in row 4 and
// gives 1 << 4 = 16, which is Mod2Mask. Without a map all three masks stay zero, and Read reports
// those modifiers as not held.
void XKeyboard::ReadModifierMasks() {
  alt_mask_ = num_lock_mask_ = level3_mask_ = 0;
  XModifierKeymap* map = XGetModifierMapping(display_);
  if (map == nullptr) return;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
      // Unused places in a row hold key code zero.
      if (code == 0) continue;
      const KeySym sym = XkbKeycodeToKeysym(display_, code, 0, 0);
      const unsigned bit = 1u << modifier;
      if (sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L || sym == XK_Meta_R) {
        // Bits are added, not replaced, as Alt and Meta may sit on different modifiers.
        alt_mask_ |= bit;
      } else if (sym == XK_Num_Lock) {
        num_lock_mask_ |= bit;
      } else if (sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch) {
        level3_mask_ |= bit;
      }
    }
  }
  XFreeModifiermap(map);
}

XKeyPress XKeyboard::Read(XKeyEvent& event) {
  XKeyPress press;
  press.keycode = event.keycode;
  // Key code zero comes with text an input method commits by itself; no key belongs to it, so just
  // the text is looked up.
  if (event.keycode != 0) {
    const unsigned group = XkbGroupForCoreState(event.state);
    // Level 0 gives the key's unshifted symbol in the active layout, so Shift does not change it;
    // a key with no symbol in that layout is looked up in the first one.
    KeySym sym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(event.keycode), group, 0);
    if (sym == NoSymbol)
      sym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(event.keycode), 0, 0);
    press.keysym = static_cast<std::uint32_t>(sym);
  }
  const unsigned state = event.state;
  press.modifiers = {(state & ShiftMask) != 0, (state & ControlMask) != 0, (state & alt_mask_) != 0,
                     (state & num_lock_mask_) != 0};
  press.level3 = (state & level3_mask_) != 0;
  KeySym looked_up = NoSymbol;
  int length = 0;
  if (context_ != nullptr) {
    Status status = 0;
    length = Xutf8LookupString(context_, &event, text_.data(), static_cast<int>(text_.size()) - 1,
                               &looked_up, &status);
    // On overflow the returned length is the size needed, not the size written; zeroing it keeps
    // the terminator below inside the buffer.
    if (status != XLookupChars && status != XLookupBoth) length = 0;
    text_[static_cast<std::size_t>(length)] = '\0';
  } else {
    char latin1[64];
    length = XLookupString(&event, latin1, sizeof latin1, &looked_up, nullptr);
    Latin1ToUtf8(latin1, length, text_.data(), text_.size());
  }
  press.text = text_.data();
  return press;
}

}  // namespace velmora
