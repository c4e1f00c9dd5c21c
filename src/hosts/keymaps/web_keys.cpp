#include "hosts/keymaps/web_keys.h"

#include <utility>

#include "text/transliteration.h"

namespace velmora {
namespace {

struct CodePlace {
  std::string_view code;
  PcKey key;
};

constexpr PcKey Plain(std::uint8_t code) {
  return {code, false};
}
constexpr PcKey Extended(std::uint8_t code) {
  return {code, true};
}

// KeyboardEvent.code names the place of a key on a US keyboard; modifiers,
// system keys and keys a PC keyboard lacks are left out.
constexpr CodePlace kCodePlaces[] = {
    {"Escape", Plain(0x01)},
    {"Digit1", Plain(0x02)},
    {"Digit2", Plain(0x03)},
    {"Digit3", Plain(0x04)},
    {"Digit4", Plain(0x05)},
    {"Digit5", Plain(0x06)},
    {"Digit6", Plain(0x07)},
    {"Digit7", Plain(0x08)},
    {"Digit8", Plain(0x09)},
    {"Digit9", Plain(0x0A)},
    {"Digit0", Plain(0x0B)},
    {"Minus", Plain(0x0C)},
    {"Equal", Plain(0x0D)},
    {"Backspace", Plain(0x0E)},
    {"Tab", Plain(0x0F)},
    {"KeyQ", Plain(0x10)},
    {"KeyW", Plain(0x11)},
    {"KeyE", Plain(0x12)},
    {"KeyR", Plain(0x13)},
    {"KeyT", Plain(0x14)},
    {"KeyY", Plain(0x15)},
    {"KeyU", Plain(0x16)},
    {"KeyI", Plain(0x17)},
    {"KeyO", Plain(0x18)},
    {"KeyP", Plain(0x19)},
    {"BracketLeft", Plain(0x1A)},
    {"BracketRight", Plain(0x1B)},
    {"Enter", Plain(0x1C)},
    {"KeyA", Plain(0x1E)},
    {"KeyS", Plain(0x1F)},
    {"KeyD", Plain(0x20)},
    {"KeyF", Plain(0x21)},
    {"KeyG", Plain(0x22)},
    {"KeyH", Plain(0x23)},
    {"KeyJ", Plain(0x24)},
    {"KeyK", Plain(0x25)},
    {"KeyL", Plain(0x26)},
    {"Semicolon", Plain(0x27)},
    {"Quote", Plain(0x28)},
    {"Backquote", Plain(0x29)},
    {"Backslash", Plain(0x2B)},
    {"KeyZ", Plain(0x2C)},
    {"KeyX", Plain(0x2D)},
    {"KeyC", Plain(0x2E)},
    {"KeyV", Plain(0x2F)},
    {"KeyB", Plain(0x30)},
    {"KeyN", Plain(0x31)},
    {"KeyM", Plain(0x32)},
    {"Comma", Plain(0x33)},
    {"Period", Plain(0x34)},
    {"Slash", Plain(0x35)},
    {"NumpadMultiply", Plain(0x37)},
    {"Space", Plain(0x39)},
    {"F1", Plain(0x3B)},
    {"F2", Plain(0x3C)},
    {"F3", Plain(0x3D)},
    {"F4", Plain(0x3E)},
    {"F5", Plain(0x3F)},
    {"F6", Plain(0x40)},
    {"F7", Plain(0x41)},
    {"F8", Plain(0x42)},
    {"F9", Plain(0x43)},
    {"F10", Plain(0x44)},
    {"Numpad7", Plain(0x47)},
    {"Numpad8", Plain(0x48)},
    {"Numpad9", Plain(0x49)},
    {"NumpadSubtract", Plain(0x4A)},
    {"Numpad4", Plain(0x4B)},
    {"Numpad5", Plain(0x4C)},
    {"Numpad6", Plain(0x4D)},
    {"NumpadAdd", Plain(0x4E)},
    {"Numpad1", Plain(0x4F)},
    {"Numpad2", Plain(0x50)},
    {"Numpad3", Plain(0x51)},
    {"Numpad0", Plain(0x52)},
    {"NumpadDecimal", Plain(0x53)},
    {"IntlBackslash", Plain(0x56)},
    {"F11", Plain(0x57)},
    {"F12", Plain(0x58)},
    {"IntlRo", Plain(0x73)},
    {"IntlYen", Plain(0x7D)},
    {"NumpadEnter", Extended(0x1C)},
    {"NumpadDivide", Extended(0x35)},
    {"Home", Extended(0x47)},
    {"ArrowUp", Extended(0x48)},
    {"PageUp", Extended(0x49)},
    {"ArrowLeft", Extended(0x4B)},
    {"ArrowRight", Extended(0x4D)},
    {"End", Extended(0x4F)},
    {"ArrowDown", Extended(0x50)},
    {"PageDown", Extended(0x51)},
    {"Insert", Extended(0x52)},
    {"Delete", Extended(0x53)},
};

// The one code point of `utf8`, or nullopt when it holds none or several
// (a key name such as "Shift" or "Unidentified").
std::optional<char32_t> SingleCodePoint(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  std::size_t length = 1;
  char32_t code_point = lead;
  if (lead >= 0xF0) {
    length = 4;
    code_point = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    code_point = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0x80) {
    return std::nullopt;
  }
  if (utf8.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(utf8[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return code_point;
}

void AppendBreak(std::vector<InputEvent>& events) {
  if (events.empty() || events.back().kind != InputEvent::Kind::kBreak) {
    events.push_back({InputEvent::Kind::kBreak, {}});
  }
}

}  // namespace

std::optional<PcKey> PcKeyOfCode(std::string_view code) {
  for (const CodePlace& place : kCodePlaces) {
    if (place.code == code) return place.key;
  }
  return std::nullopt;
}

void WebKeyTranslator::Feed(const WebKeyDown& down, std::vector<InputEvent>& events) {
  // Ctrl+Pause reports "Pause" on some systems and the key "Cancel" on others.
  if ((down.code == "Pause" && down.modifiers.ctrl) || down.key == "Cancel") {
    composing_ = false;
    AppendBreak(events);
    return;
  }
  if (down.key == "Dead") {
    composing_ = true;
    return;
  }
  KeyModifiers modifiers = down.modifiers;
  if (down.alt_graph) modifiers.ctrl = modifiers.alt = false;
  std::optional<PcKey> place = PcKeyOfCode(down.code);
  const BiosKey* bios_key = place ? FindBiosKey(*place) : nullptr;
  // A key the PC keyboard's BIOS lacks (a national layout's extra key) can
  // only type its character, which no scan code of the BIOS goes with.
  if (bios_key == nullptr) place.reset();
  if (bios_key != nullptr && bios_key->kind == BiosKey::Kind::kKeypad) {
    // The system has already applied Num Lock (which some have not at all)
    // and Shift: the keypad typed a digit when the key says so.
    const bool typed_digit = down.key.size() == 1 && down.key.find_first_of("0123456789.,") == 0;
    modifiers.num_lock = typed_digit != modifiers.shift;
  }
  if (place) {
    if (const std::optional<KeyStroke> stroke = BiosStroke(*place, modifiers)) {
      composing_ = false;
      if (*stroke != KeyStroke{}) events.push_back({InputEvent::Kind::kKey, *stroke});
      return;
    }
  }
  const std::optional<char32_t> character = SingleCodePoint(down.key);
  if (!character) return;
  const bool composed = std::exchange(composing_, false);
  const int code = UnicodeToCp437(*character);
  if (code < 0) return;
  const std::uint8_t scan = composed || !place ? 0 : place->code;
  events.push_back({InputEvent::Kind::kKey, {static_cast<std::uint8_t>(code), scan}});
}

}  // namespace velmora
