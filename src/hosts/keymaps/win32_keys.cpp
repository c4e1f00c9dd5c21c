#include "hosts/keymaps/win32_keys.h"

#include <optional>

#include "text/transliteration.h"

namespace velmora {
namespace {

// Virtual keys, as winuser.h numbers them.
constexpr std::uint32_t kVkCancel = 0x03;
constexpr std::uint32_t kVkPause = 0x13;
constexpr std::uint32_t kVkNumpad0 = 0x60;
constexpr std::uint32_t kVkDecimal = 0x6E;
constexpr std::uint32_t kVkNumLock = 0x90;
constexpr std::uint32_t kVkSnapshot = 0x2C;
constexpr std::uint32_t kVkF4 = 0x73;

// lParam's bits: Alt held (the context code), the key was already down.
constexpr std::uint32_t kAltBit = 1u << 29;
constexpr std::uint32_t kRepeatBit = 1u << 30;

constexpr KeyStroke kNothing{};

PcKey PcKeyOf(std::uint32_t lparam) {
  return PcKey{static_cast<std::uint8_t>((lparam >> 16) & 0xFF), ((lparam >> 24) & 1) != 0};
}

// The keypad's places of the cursor keys and digits (make codes 71-83 without
// the E0 prefix, the grey minus and plus excepted).
bool IsKeypadPlace(PcKey key) {
  return !key.extended && key.code >= 71 && key.code <= 83 && key.code != 74 && key.code != 78;
}

bool IsSurrogate(std::uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

// The command of a key message. Print Screen is named by its virtual key too:
// Windows gives it no scan code where a program or the system sent it.
HostCommand CommandOf(const KeyMessage& message, KeyState state) {
  KeyModifiers modifiers = state.modifiers;
  modifiers.alt = modifiers.alt || (message.lparam & kAltBit) != 0;
  const PcKey key = message.wparam == kVkSnapshot ? kPrintScreenKey : PcKeyOf(message.lparam);
  return HostCommandOf(key, modifiers);
}

}  // namespace

HostCommand Win32KeyTranslator::Feed(const KeyMessage& message, KeyState state,
                                     std::vector<InputEvent>& events) {
  switch (message.kind) {
    case KeyMessage::Kind::kKeyDown: {
      const HostCommand command = CommandOf(message, state);
      if (command == HostCommand::kNone) {
        OnKeyDown(message, state, events);
        break;
      }
      Flush(events);
      drop_char_ = true;
      // Print Screen is taken at its key-up; a held key is one command.
      const bool first = (message.lparam & kRepeatBit) == 0;
      return command != HostCommand::kScreenshot && first ? command : HostCommand::kNone;
    }
    case KeyMessage::Kind::kKeyUp: {
      const HostCommand command = CommandOf(message, state);
      return command == HostCommand::kScreenshot ? command : HostCommand::kNone;
    }
    case KeyMessage::Kind::kChar:
      OnChar(message.wparam, events);
      break;
    case KeyMessage::Kind::kSysChar:
      // Alt with a key: the table gave its stroke at the key-down.
      break;
    case KeyMessage::Kind::kDeadChar:
      composing_ = true;
      break;
  }
  return HostCommand::kNone;
}

void Win32KeyTranslator::Flush(std::vector<InputEvent>& events) {
  if (altgr_pending_) {
    if (altgr_stroke_ != kNothing) events.push_back({InputEvent::Kind::kKey, altgr_stroke_});
    altgr_pending_ = false;
    text_scan_ = 0;
  }
}

void Win32KeyTranslator::OnKeyDown(const KeyMessage& message, KeyState state,
                                   std::vector<InputEvent>& events) {
  Flush(events);
  drop_char_ = true;
  if (message.wparam == kVkCancel) {
    events.push_back({InputEvent::Kind::kBreak, {}});
    return;
  }
  // Alt+F4 closes a window on Windows; it ends the program as the close
  // button does. Held, it breaks once.
  if (message.wparam == kVkF4 && !state.modifiers.ctrl &&
      (state.modifiers.alt || (message.lparam & kAltBit) != 0)) {
    if ((message.lparam & kRepeatBit) == 0) events.push_back({InputEvent::Kind::kBreak, {}});
    return;
  }
  // Windows swaps the two keys on make code 69 (Num Lock comes with the
  // extended bit, Pause without); neither gives a stroke.
  if (message.wparam == kVkPause || message.wparam == kVkNumLock) return;
  const PcKey key = PcKeyOf(message.lparam);
  KeyModifiers modifiers = state.modifiers;
  // Windows lifts Shift itself for a keypad key that Shift turns into a
  // cursor key while Num Lock is on, and names the key by what it does: the
  // virtual key, not the modifier state, tells digit from cursor key.
  if (IsKeypadPlace(key)) {
    const bool digit = message.wparam >= kVkNumpad0 && message.wparam <= kVkDecimal;
    if (!digit) modifiers.num_lock = modifiers.shift;
  }
  const std::optional<KeyStroke> stroke = BiosStroke(key, modifiers);
  if (!stroke) {
    drop_char_ = false;
    text_scan_ = key.code;
    return;
  }
  KeyModifiers unmodified = modifiers;
  unmodified.ctrl = false;
  unmodified.alt = false;
  if (modifiers.ctrl && state.right_alt && !BiosStroke(key, unmodified)) {
    drop_char_ = false;
    altgr_pending_ = true;
    altgr_stroke_ = *stroke;
    text_scan_ = key.code;
    return;
  }
  if (*stroke == kNothing) return;  // a modifier: a composition goes on past it
  events.push_back({InputEvent::Kind::kKey, *stroke});
  text_scan_ = 0;
  composing_ = false;
}

void Win32KeyTranslator::OnChar(std::uint32_t unit, std::vector<InputEvent>& events) {
  if (altgr_pending_) {
    altgr_pending_ = false;
    if (unit < 0x20) {
      // Ctrl and Alt on a layout without AltGr: a control code, the table's.
      if (altgr_stroke_ != kNothing) events.push_back({InputEvent::Kind::kKey, altgr_stroke_});
      text_scan_ = 0;
      return;
    }
  } else if (drop_char_) {
    return;
  }
  // No character of code page 437 lies outside the basic plane.
  const int code = IsSurrogate(unit) ? -1 : UnicodeToCp437(static_cast<char32_t>(unit));
  if (code > 0) {
    events.push_back(
        {InputEvent::Kind::kKey,
         {static_cast<std::uint8_t>(code), composing_ ? std::uint8_t{0} : text_scan_}});
  }
  if (!IsSurrogate(unit) || unit >= 0xDC00) {
    text_scan_ = 0;
    composing_ = false;
  }
}

}  // namespace velmora
