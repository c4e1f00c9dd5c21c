#include "hosts/keymaps/x11_keys.h"

#include <array>
#include <optional>

#include "text/transliteration.h"

namespace velmora {
namespace {

// Key symbols, as X11/keysymdef.h numbers them.
constexpr std::uint32_t kXkPause = 0xFF13;
constexpr std::uint32_t kXkCancel = 0xFF69;
constexpr std::uint32_t kXkBreak = 0xFF6B;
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
    {Match::kSymbolFirst, 0xFF1B, 0, {1}},         // Escape
    {Match::kSymbolFirst, 0xFF0D, 0, {28}},        // Return
    {Match::kSymbolFirst, 0xFF8D, 0, {28, true}},  // KP_Enter
    {Match::kSymbolFirst, 0xFF08, 0, {14}},        // BackSpace
    {Match::kSymbolFirst, 0xFF09, 0, {15}},        // Tab
    {Match::kSymbolFirst, 0xFE20, 0, {15}},        // ISO_Left_Tab
    {Match::kSymbolFirst, 0x0020, 0, {57}},        // space
    {Match::kSymbolFirst, 0xFFBE, 0, {59}},        // F1
    {Match::kSymbolFirst, 0xFFBF, 0, {60}},
    {Match::kSymbolFirst, 0xFFC0, 0, {61}},
    {Match::kSymbolFirst, 0xFFC1, 0, {62}},
    {Match::kSymbolFirst, 0xFFC2, 0, {63}},
    {Match::kSymbolFirst, 0xFFC3, 0, {64}},
    {Match::kSymbolFirst, 0xFFC4, 0, {65}},
    {Match::kSymbolFirst, 0xFFC5, 0, {66}},
    {Match::kSymbolFirst, 0xFFC6, 0, {67}},
    {Match::kSymbolFirst, 0xFFC7, 0, {68}},                 // F10
    {Match::kSymbolFirst, 0xFFC8, 0, {87}},                 // F11
    {Match::kSymbolFirst, 0xFFC9, 0, {88}},                 // F12
    {Match::kPlaceOrSymbol, 0xFF61, 107, kPrintScreenKey},  // Print
    {Match::kPlaceOrSymbol, 0xFF50, 110, {71, true}},       // Home
    {Match::kPlaceOrSymbol, 0xFF52, 111, {72, true}},       // Up
    {Match::kPlaceOrSymbol, 0xFF55, 112, {73, true}},       // Prior
    {Match::kPlaceOrSymbol, 0xFF51, 113, {75, true}},       // Left
    {Match::kPlaceOrSymbol, 0xFF53, 114, {77, true}},       // Right
    {Match::kPlaceOrSymbol, 0xFF57, 115, {79, true}},       // End
    {Match::kPlaceOrSymbol, 0xFF54, 116, {80, true}},       // Down
    {Match::kPlaceOrSymbol, 0xFF56, 117, {81, true}},       // Next
    {Match::kPlaceOrSymbol, 0xFF63, 118, {82, true}},       // Insert
    {Match::kPlaceOrSymbol, 0xFFFF, 119, {83, true}},       // Delete
    {Match::kPlaceOrSymbol, 0xFFAF, 106, {53, true}},       // KP_Divide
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

// The Alt stroke of a character key: a letter as the layout names it, a
// digit by its place, as the BIOS knew no layouts; none for other keys.
std::optional<KeyStroke> AltStroke(const XKeyPress& press, const BiosKey& place) {
  if (const char letter = LetterOf(press, place)) {
    return FindBiosKey(PcKey{ScanOfAscii(static_cast<std::uint8_t>(letter))})->alt;
  }
  if (place.alt.scan != 0) return place.alt;
  return std::nullopt;
}

// True when `utf8` is the single character `own` in either case.
bool IsOwnCharacter(const char* utf8, char own) {
  const char32_t code_point = NextCodePoint(utf8);
  if (*utf8 != '\0') return false;
  const char32_t lower =
      code_point >= 'A' && code_point <= 'Z' ? code_point - 'A' + 'a' : code_point;
  return lower == static_cast<char32_t>(own);
}

void AppendStroke(const KeyStroke& stroke, std::vector<InputEvent>& events) {
  if (stroke.character != 0 || stroke.scan != 0) events.push_back({InputEvent::Kind::kKey, stroke});
}

// The text's characters of code page 437, each with `scan`. A text that
// starts with a control character (what Ctrl makes of a letter) is none.
void AppendText(const char* utf8, std::uint8_t scan, std::vector<InputEvent>& events) {
  if (static_cast<unsigned char>(*utf8) < 0x20 || *utf8 == 0x7F) return;
  while (*utf8 != '\0') {
    const int code = UnicodeToCp437(NextCodePoint(utf8));
    if (code > 0) {
      events.push_back({InputEvent::Kind::kKey, {static_cast<std::uint8_t>(code), scan}});
    }
  }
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
    AppendStroke(AltStroke(press, *entry).value_or(KeyStroke{}), events);
    return;
  } else if (press.level3) {
    if (const std::optional<KeyStroke> stroke = AltStroke(press, *entry)) {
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
      AppendStroke(FindBiosKey(PcKey{ScanOfAscii(static_cast<std::uint8_t>(letter))})->ctrl,
                   events);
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
