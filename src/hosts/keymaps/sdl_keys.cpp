/*
 * Turns SDL's key presses and texts into BIOS strokes, breaks and window commands. PcKeyOf
 * resolves a press to a PC key; KeyDown then emits a table stroke at once, holds a Right Alt
 * stroke back, or notes the scan code for the character that Text brings later. What waits between
 * the calls lives in the translator, so events must be fed in SDL's order, with Flush after the
 * last. Window commands take a path of their own that keeps no state.
 */
#include "hosts/keymaps/sdl_keys.h"

#include <array>
#include <optional>
#include <span>

#include "hosts/keymaps/character_keys.h"
#include "hosts/keymaps/sdl_key_codes.h"
#include "runtime/bios_keys.h"

namespace velmora {
namespace {

// Where SDL's names meet the PC keyboard's keys. Keys whose meaning a
// layout may move (Caps Lock made Esc, say) go by their key code; the keypad
// and the character keys by their place.
struct SymKey {
  std::int32_t keycode;
  // True as the second value marks an extended key: {28} is the main Enter, {28, true} the
  // keypad's.
  PcKey key;
};
// The size must match the entries: a spare one would have key code 0 and catch keys that have none
// before their place is looked at.
constexpr std::array<SymKey, 19> kSymKeys = {{
    {kSdlKeyEscape, {1}},     {kSdlKeyReturn, {28}},
    {kSdlKeyReturn2, {28}},   {kSdlKeyKpEnter, {28, true}},
    {kSdlKeyBackspace, {14}}, {kSdlKeyTab, {15}},
    {kSdlKeySpace, {57}},     {kSdlKeyF1, {59}},
    {kSdlKeyF2, {60}},        {kSdlKeyF3, {61}},
    {kSdlKeyF4, {62}},        {kSdlKeyF5, {63}},
    {kSdlKeyF6, {64}},        {kSdlKeyF7, {65}},
    {kSdlKeyF8, {66}},        {kSdlKeyF9, {67}},
    {kSdlKeyF10, {68}},       {kSdlKeyF11, {87}},
    {kSdlKeyF12, {88}},
}};
// After the keypad, which may report these key codes too.
constexpr std::array<SymKey, 10> kCursorSymKeys = {{
    {kSdlKeyHome, {71, true}},
    {kSdlKeyUp, {72, true}},
    {kSdlKeyPageUp, {73, true}},
    {kSdlKeyLeft, {75, true}},
    {kSdlKeyRight, {77, true}},
    {kSdlKeyEnd, {79, true}},
    {kSdlKeyDown, {80, true}},
    {kSdlKeyPageDown, {81, true}},
    {kSdlKeyInsert, {82, true}},
    {kSdlKeyDelete, {83, true}},
}};

// Needs no extended flag: the keypad's divide is the one extended key among these, and PcKeyOf
// sets it.
struct PlaceKey {
  std::int32_t scancode;
  std::uint8_t code;
};
constexpr std::array<PlaceKey, 64> kPlaceKeys = {{
    {kSdlScancode1, 2},
    {kSdlScancode2, 3},
    {kSdlScancode3, 4},
    {kSdlScancode4, 5},
    {kSdlScancode5, 6},
    {kSdlScancode6, 7},
    {kSdlScancode7, 8},
    {kSdlScancode8, 9},
    {kSdlScancode9, 10},
    {kSdlScancode0, 11},
    {kSdlScancodeMinus, 12},
    {kSdlScancodeEquals, 13},
    {kSdlScancodeQ, 16},
    {kSdlScancodeW, 17},
    {kSdlScancodeE, 18},
    {kSdlScancodeR, 19},
    {kSdlScancodeT, 20},
    {kSdlScancodeY, 21},
    {kSdlScancodeU, 22},
    {kSdlScancodeI, 23},
    {kSdlScancodeO, 24},
    {kSdlScancodeP, 25},
    {kSdlScancodeLeftBracket, 26},
    {kSdlScancodeRightBracket, 27},
    {kSdlScancodeA, 30},
    {kSdlScancodeS, 31},
    {kSdlScancodeD, 32},
    {kSdlScancodeF, 33},
    {kSdlScancodeG, 34},
    {kSdlScancodeH, 35},
    {kSdlScancodeJ, 36},
    {kSdlScancodeK, 37},
    {kSdlScancodeL, 38},
    {kSdlScancodeSemicolon, 39},
    {kSdlScancodeApostrophe, 40},
    {kSdlScancodeGrave, 41},
    {kSdlScancodeBackslash, 43},
    {kSdlScancodeNonUsHash, 43},
    {kSdlScancodeZ, 44},
    {kSdlScancodeX, 45},
    {kSdlScancodeC, 46},
    {kSdlScancodeV, 47},
    {kSdlScancodeB, 48},
    {kSdlScancodeN, 49},
    {kSdlScancodeM, 50},
    {kSdlScancodeComma, 51},
    {kSdlScancodePeriod, 52},
    {kSdlScancodeSlash, 53},
    {kSdlScancodeKpMultiply, 55},
    {kSdlScancodeKp7, 71},
    {kSdlScancodeKp8, 72},
    {kSdlScancodeKp9, 73},
    {kSdlScancodeKpMinus, 74},
    {kSdlScancodeKp4, 75},
    {kSdlScancodeKp5, 76},
    {kSdlScancodeKp6, 77},
    {kSdlScancodeKpPlus, 78},
    {kSdlScancodeKp1, 79},
    {kSdlScancodeKp2, 80},
    {kSdlScancodeKp3, 81},
    {kSdlScancodeKp0, 82},
    {kSdlScancodeKpPeriod, 83},
    {kSdlScancodeNonUsBackslash, 86},
    {kSdlScancodeKpDivide, 53},
}};

std::optional<PcKey> FindKeycode(std::span<const SymKey> table, std::int32_t keycode) {
  for (const SymKey& entry : table) {
    if (entry.keycode == keycode) return entry.key;
  }
  return std::nullopt;
}

// The PC key SDL's key stands for; code 0 for one the BIOS did not have.
PcKey PcKeyOf(const SdlKeyDown& key) {
  if (const std::optional<PcKey> command = FindKeycode(kSymKeys, key.keycode)) return *command;
  for (const PlaceKey& entry : kPlaceKeys) {
    if (entry.scancode == key.scancode) {
      // Slash and the keypad's divide share code 53; only the flag tells them apart.
      return {entry.code, entry.scancode == kSdlScancodeKpDivide};
    }
  }
  // Reached only when the place is not in kPlaceKeys, so a keypad 7 that reports Home stays the
  // keypad's 71.
  return FindKeycode(kCursorSymKeys, key.keycode).value_or(PcKey{});
}

KeyModifiers ModifiersOf(const SdlKeyDown& key) {
  // Filled by position, so the order must stay that of KeyModifiers' fields.
  return {(key.modifiers & kSdlModShift) != 0, (key.modifiers & kSdlModCtrl) != 0,
          (key.modifiers & kSdlModAlt) != 0, (key.modifiers & kSdlModNum) != 0};
}

// The letter a key stands for: the layout's letter, or the key's US letter
// when the layout writes another script there.
char LetterOf(const SdlKeyDown& key) {
  if (key.keycode >= 'a' && key.keycode <= 'z') return static_cast<char>(key.keycode);
  // On a Russian layout the C key has key code 0x441 and scan code 6, which gives 'c'. An ASCII
  // sign at a letter's place, such as a French layout's ',' at M, gives 0.
  if (key.keycode >= 0x80 && key.scancode >= kSdlScancodeA && key.scancode <= kSdlScancodeZ) {
    return static_cast<char>('a' + (key.scancode - kSdlScancodeA));
  }
  return 0;
}

// The key of a window's command: by its place, or by its key code.
PcKey PcKeyOfCommand(const SdlKeyDown& key) {
  if (key.scancode == kSdlScancodeReturn || key.scancode == kSdlScancodeReturn2 ||
      key.keycode == kSdlKeyReturn) {
    return {kEnterCode, false};
  }
  if (key.scancode == kSdlScancodeKpEnter || key.keycode == kSdlKeyKpEnter) {
    return {kEnterCode, true};
  }
  if (key.scancode == kSdlScancodePrintScreen || key.keycode == kSdlKeyPrintScreen) {
    return kPrintScreenKey;
  }
  if (key.scancode == kSdlScancodeInsert || key.keycode == kSdlKeyInsert) {
    return {kInsertCode, true};
  }
  // Same code as Insert, but without the extended flag.
  if (key.scancode == kSdlScancodeKp0) return {kInsertCode, false};
  // The letters by what the layout types there, else by their place.
  if (key.keycode == 'c' || (key.scancode == kSdlScancodeC && key.keycode > 0x7F)) {
    // A Dvorak 'j' at C's place is ASCII, so it does not count as C.
    return {kLetterCCode, false};
  }
  if (key.keycode == 'r' || (key.scancode == kSdlScancodeR && key.keycode > 0x7F)) {
    return {kLetterRCode, false};
  }
  return {};
}

}  // namespace

void SdlKeyTranslator::Flush(std::vector<InputEvent>& events) {
  if (alt_pending_) {
    events.push_back({InputEvent::Kind::kKey, alt_stroke_});
    alt_pending_ = false;
    // Set along with the held stroke; left over, it would make the next key look like part of a
    // composition.
    text_scan_ = 0;
  }
  drop_text_ = false;
}

void SdlKeyTranslator::TakeKey(std::vector<InputEvent>& events, KeyStroke key) {
  // An empty stroke adds no event, yet the key's text is still dropped.
  if (key.character != 0 || key.scan != 0) events.push_back({InputEvent::Kind::kKey, key});
  drop_text_ = true;
  text_scan_ = 0;
  text_letter_ = 0;
  composing_ = false;
}

void SdlKeyTranslator::KeyDown(const SdlKeyDown& key, std::vector<InputEvent>& events) {
  // A held Right Alt stroke has to go out before anything this key yields.
  Flush(events);
  const bool ctrl = (key.modifiers & kSdlModCtrl) != 0;
  if ((key.scancode == kSdlScancodePause && ctrl) || key.scancode == kSdlScancodeCancel ||
      key.keycode == kSdlKeyCancel) {
    events.push_back({InputEvent::Kind::kBreak, {}});
    TakeKey(events, {});
    return;
  }
  const PcKey place = PcKeyOf(key);
  const BiosKey* entry = FindBiosKey(place);
  // Returning before text_scan_ changes lets Shift be pressed between a dead key and its letter.
  if (entry == nullptr) return;  // a modifier or a key the BIOS did not have
  if (entry->kind != BiosKey::Kind::kCharacter) {
    // Without a stroke the key goes on to wait for its text, like a character key.
    if (const std::optional<KeyStroke> stroke = BiosStroke(place, ModifiersOf(key))) {
      TakeKey(events, *stroke);
      return;
    }
  } else if ((key.modifiers & kSdlModLAlt) != 0) {
    TakeKey(events, AltStroke(LetterOf(key), *entry).value_or(KeyStroke{}));
    return;
  } else if ((key.modifiers & (kSdlModRAlt | kSdlModMode)) != 0) {
    // Tested before Ctrl, since Windows reports AltGr as Ctrl plus Right Alt. A key with no Alt
    // stroke just waits for its text.
    if (const std::optional<KeyStroke> stroke = AltStroke(LetterOf(key), *entry)) {
      alt_pending_ = true;
      alt_stroke_ = *stroke;
      alt_own_character_ = key.keycode < 0x80 ? static_cast<char>(key.keycode) : LetterOf(key);
      text_scan_ = place.code;
      // Must be 0, or Text would take an AltGr character for a composition and lose its scan code.
      text_letter_ = 0;
      composing_ = false;
      return;
    }
  } else if (ctrl) {
    const char letter = LetterOf(key);
    // Ctrl with anything but a letter yields nothing.
    TakeKey(events, letter != 0 ? LetterKey(letter).ctrl : KeyStroke{});
    return;
  }
  // The key before got no text: a dead acute followed by E makes the coming "é" a composition.
  if (text_scan_ != 0) composing_ = true;
  text_scan_ = place.code;
  text_letter_ = key.keycode >= 'a' && key.keycode <= 'z' ? static_cast<char>(key.keycode) : 0;
}

void SdlKeyTranslator::Text(const char* utf8, std::vector<InputEvent>& events) {
  if (alt_pending_) {
    alt_pending_ = false;
    // With Right Alt+Q, "q" becomes Alt+Q, while "@" goes on below as a character with Q's scan
    // code 16.
    if (IsOwnCharacter(utf8, alt_own_character_)) {
      TakeKey(events, alt_stroke_);
      return;
    }
  } else if (drop_text_) {
    // The flag stays set, so further texts are dropped too until the next KeyDown or Flush.
    return;
  }
  // From the E key, "E" keeps scan code 18, but "é" gets 0 even if no dead key was seen.
  const bool composed = composing_ || (text_letter_ != 0 && !IsOwnCharacter(utf8, text_letter_));
  AppendCharacters(utf8, composed ? 0 : text_scan_, events);
  // A further text without a key press then carries scan code 0.
  text_scan_ = 0;
  text_letter_ = 0;
  composing_ = false;
}

HostCommand SdlHostCommand(const SdlKeyDown& key) {
  return HostCommandOf(PcKeyOfCommand(key), ModifiersOf(key));
}

}  // namespace velmora
