#include "hosts/keymaps/x11_keys.h"

#include <array>
#include <optional>

#include "hosts/keymaps/character_keys.h"
#include "hosts/keymaps/x_keysyms.h"

namespace velmora {
namespace {

// The server's key code of Pause (Linux's 119), Ctrl+Pause being Break.
constexpr unsigned kPauseKeycode = 127;
// Key codes of the main block: the PC's make codes 1 to 88, plus 8.
constexpr unsigned kKeycodeOffset = 8;
constexpr unsigned kLastMainCode = 88;

enum class Match : std::uint8_t {
  kSymbolFirst,    // by the symbol before any place
  kPlaceOrSymbol,  // by the key code, else by the symbol after every place
};

struct XKey {
  Match match;
  std::uint32_t keysym;  // 0: none
  unsigned keycode;      // 0: none
  PcKey key;
};

// Where X's symbols and key codes meet the PC keyboard's keys beyond the
// main block's make codes.
constexpr std::array<XKey, 31> kXKeys = {{
    {Match::kSymbolFirst, kXkEscape, 0, {1}},
    {Match::kSymbolFirst, kXkReturn, 0, {28}},
    {Match::kSymbolFirst, kXkKpEnter, 0, {28, true}},
    {Match::kSymbolFirst, kXkBackSpace, 0, {14}},
    {Match::kSymbolFirst, kXkTab, 0, {15}},
    {Match::kSymbolFirst, kXkIsoLeftTab, 0, {15}},
    {Match::kSymbolFirst, kXkSpace, 0, {57}},
    {Match::kSymbolFirst, kXkF1, 0, {59}},
    {Match::kSymbolFirst, kXkF2, 0, {60}},
    {Match::kSymbolFirst, kXkF3, 0, {61}},
    {Match::kSymbolFirst, kXkF4, 0, {62}},
    {Match::kSymbolFirst, kXkF5, 0, {63}},
    {Match::kSymbolFirst, kXkF6, 0, {64}},
    {Match::kSymbolFirst, kXkF7, 0, {65}},
    {Match::kSymbolFirst, kXkF8, 0, {66}},
    {Match::kSymbolFirst, kXkF9, 0, {67}},
    {Match::kSymbolFirst, kXkF10, 0, {68}},
    {Match::kSymbolFirst, kXkF11, 0, {87}},
    {Match::kSymbolFirst, kXkF12, 0, {88}},
    {Match::kPlaceOrSymbol, kXkPrint, 107, kPrintScreenKey},
    {Match::kPlaceOrSymbol, kXkHome, 110, {71, true}},
    {Match::kPlaceOrSymbol, kXkUp, 111, {72, true}},
    {Match::kPlaceOrSymbol, kXkPrior, 112, {73, true}},
    {Match::kPlaceOrSymbol, kXkLeft, 113, {75, true}},
    {Match::kPlaceOrSymbol, kXkRight, 114, {77, true}},
    {Match::kPlaceOrSymbol, kXkEnd, 115, {79, true}},
    {Match::kPlaceOrSymbol, kXkDown, 116, {80, true}},
    {Match::kPlaceOrSymbol, kXkNext, 117, {81, true}},
    {Match::kPlaceOrSymbol, kXkInsert, 118, {82, true}},
    {Match::kPlaceOrSymbol, kXkDelete, 119, {83, true}},
    {Match::kPlaceOrSymbol, kXkKpDivide, 106, {53, true}},
}};

// The PC key the press stands for; code 0 for one the BIOS did not have.
PcKey PcKeyOf(const XKeyPress& press) {
  for (const XKey& entry : kXKeys) {
    if (entry.match == Match::kSymbolFirst && entry.keysym == press.keysym) return entry.key;
  }
  const unsigned code = press.keycode - kKeycodeOffset;
  if (press.keycode > kKeycodeOffset && code <= kLastMainCode) {
    return {static_cast<std::uint8_t>(code)};
  }
  for (const XKey& entry : kXKeys) {
    if (entry.match != Match::kSymbolFirst && entry.keycode == press.keycode) return entry.key;
  }
  for (const XKey& entry : kXKeys) {
    if (entry.match == Match::kPlaceOrSymbol && entry.keysym == press.keysym) return entry.key;
  }
  return {};
}

// The letter a key stands for: the layout's letter, or the key's US letter
// when the layout writes another script there.
char LetterOf(const XKeyPress& press, const BiosKey& place) {
  if (press.keysym >= 'a' && press.keysym <= 'z') return static_cast<char>(press.keysym);
  const std::uint8_t us = place.plain.character;
  if (press.keysym >= 0x80 && us >= 'a' && us <= 'z') return static_cast<char>(us);
  return 0;
}

void AppendStroke(const KeyStroke& stroke, std::vector<InputEvent>& events) {
  if (stroke.character != 0 || stroke.scan != 0) events.push_back({InputEvent::Kind::kKey, stroke});
}

// The text's characters of code page 437, each with `scan`. A text that
// starts with a control character (what Ctrl makes of a letter) is none.
void AppendText(const char* utf8, std::uint8_t scan, std::vector<InputEvent>& events) {
  if (static_cast<unsigned char>(*utf8) < 0x20 || *utf8 == 0x7F) return;
  AppendCharacters(utf8, scan, events);
}

bool IsBreak(const XKeyPress& press) {
  const bool pause = press.keycode == kPauseKeycode || press.keysym == kXkPause;
  return (pause && press.modifiers.ctrl) || press.keysym == kXkCancel || press.keysym == kXkBreak;
}

}  // namespace

void TranslateXKey(const XKeyPress& press, std::vector<InputEvent>& events) {
  if (press.keycode == 0) {
    AppendText(press.text, 0, events);
    return;
  }
  if (IsBreak(press)) {
    events.push_back({InputEvent::Kind::kBreak, {}});
    return;
  }
  const PcKey place = PcKeyOf(press);
  const BiosKey* entry = FindBiosKey(place);
  if (entry == nullptr) {
    // A modifier, or a key the BIOS did not have: only its text, if any.
    AppendText(press.text, 0, events);
    return;
  }
  const KeyModifiers& modifiers = press.modifiers;
  if (entry->kind != BiosKey::Kind::kCharacter) {
    if (const std::optional<KeyStroke> stroke = BiosStroke(place, modifiers)) {
      AppendStroke(*stroke, events);
      return;
    }
  } else if (modifiers.alt) {
    AppendStroke(AltStroke(LetterOf(press, *entry), *entry).value_or(KeyStroke{}), events);
    return;
  } else if (press.level3) {
    if (const std::optional<KeyStroke> stroke = AltStroke(LetterOf(press, *entry), *entry)) {
      const char own =
          press.keysym < 0x80 ? static_cast<char>(press.keysym) : LetterOf(press, *entry);
      if (*press.text == '\0' || IsOwnCharacter(press.text, own)) {
        AppendStroke(*stroke, events);
      } else {
        AppendText(press.text, place.code, events);
      }
      return;
    }
  } else if (modifiers.ctrl) {
    const char letter = LetterOf(press, *entry);
    if (letter != 0) {
      AppendStroke(LetterKey(letter).ctrl, events);
    }
    return;
  }
  // A letter key typing another letter finished a composition.
  const bool letter_key = press.keysym >= 'a' && press.keysym <= 'z';
  const bool composed = letter_key && *press.text != '\0' &&
                        !IsOwnCharacter(press.text, static_cast<char>(press.keysym));
  AppendText(press.text, composed ? 0 : place.code, events);
}

HostCommand XHostCommand(const XKeyPress& press) {
  PcKey key = PcKeyOf(press);
  const BiosKey* entry = FindBiosKey(key);
  if (entry != nullptr && entry->kind == BiosKey::Kind::kCharacter) {
    const char letter = LetterOf(press, *entry);
    key = letter != 0 ? PcKey{ScanOfAscii(static_cast<std::uint8_t>(letter))} : PcKey{};
  }
  return HostCommandOf(key, press.modifiers);
}

}  // namespace velmora
