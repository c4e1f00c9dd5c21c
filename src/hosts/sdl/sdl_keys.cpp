/*
 * Turns SDL key presses and text into BIOS strokes, holding a press back where its text decides
 * the result. OnKeyDown finds the PC key through PcKeyOf and either emits a table stroke at once
 * through TakeKey, or notes the scan code, letter or Right Alt stroke for the text to come. OnText
 * joins that state to the text and clears it, and AppendText emits the characters in code page
 * 437. Order matters: a key press settles an unanswered Right Alt stroke before its own work, and
 * the caller must Flush after draining the queue.
 */
#include "hosts/sdl/sdl_keys.h"

#include <array>
#include <optional>
#include <span>

#include "runtime/bios_keys.h"
#include "text/transliteration.h"

namespace velmora {
namespace {

// Where SDL's names meet the PC keyboard's keys. Keys whose meaning a
// layout may move (Caps Lock made Esc, say) go by their key code; the keypad
// and the character keys by their place.
struct SymKey {
  SDL_Keycode sym;
  PcKey key;
};
constexpr std::array<SymKey, 19> kSymKeys = {{
    {SDLK_ESCAPE, {1}},     {SDLK_RETURN, {28}}, {SDLK_RETURN2, {28}}, {SDLK_KP_ENTER, {28, true}},
    {SDLK_BACKSPACE, {14}}, {SDLK_TAB, {15}},    {SDLK_SPACE, {57}},   {SDLK_F1, {59}},
    {SDLK_F2, {60}},        {SDLK_F3, {61}},     {SDLK_F4, {62}},      {SDLK_F5, {63}},
    {SDLK_F6, {64}},        {SDLK_F7, {65}},     {SDLK_F8, {66}},      {SDLK_F9, {67}},
    {SDLK_F10, {68}},       {SDLK_F11, {87}},    {SDLK_F12, {88}},
}};
// After the keypad, which may report these key codes too.
constexpr std::array<SymKey, 10> kCursorSymKeys = {{
    {SDLK_HOME, {71, true}},
    {SDLK_UP, {72, true}},
    {SDLK_PAGEUP, {73, true}},
    {SDLK_LEFT, {75, true}},
    {SDLK_RIGHT, {77, true}},
    {SDLK_END, {79, true}},
    {SDLK_DOWN, {80, true}},
    {SDLK_PAGEDOWN, {81, true}},
    {SDLK_INSERT, {82, true}},
    {SDLK_DELETE, {83, true}},
}};

struct PlaceKey {
  SDL_Scancode scancode;
  std::uint8_t code;
};
// Two keys may share a code: 53 is both the slash and the keypad's divide key, which PcKeyOf tells
// apart by the second PcKey field.
constexpr std::array<PlaceKey, 64> kPlaceKeys = {{
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_KP_DIVIDE, 53},
}};

std::optional<PcKey> FindSym(std::span<const SymKey> table, SDL_Keycode sym) {
  for (const SymKey& entry : table) {
    if (entry.sym == sym) return entry.key;
  }
  return std::nullopt;
}

// The PC key SDL's key stands for; code 0 for one the BIOS did not have.
PcKey PcKeyOf(const SDL_Keysym& key) {
  // The order settles keys found in two tables. Keypad 7 with Num Lock off may report SDLK_HOME;
  // its place matches first and gives code 71 with the second field false, while the Home key
  // itself gets as far as the cursor table and gives 71 with true.
  if (const std::optional<PcKey> command = FindSym(kSymKeys, key.sym)) return *command;
  for (const PlaceKey& entry : kPlaceKeys) {
    if (entry.scancode == key.scancode) {
      return {entry.code, entry.scancode == SDL_SCANCODE_KP_DIVIDE};
    }
  }
  return FindSym(kCursorSymKeys, key.sym).value_or(PcKey{});
}

KeyModifiers ModifiersOf(const SDL_Keysym& key) {
  return {(key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_ALT) != 0,
          (key.mod & KMOD_NUM) != 0};
}

// The letter a key stands for: the layout's letter, or the key's US letter
// when the layout writes another script there.
char LetterOf(const SDL_Keysym& key) {
  if (key.sym >= 'a' && key.sym <= 'z') return static_cast<char>(key.sym);
  // A Cyrillic key at the place of Q has a key code above 0x7F, so its place counts: 20 - 4 = 16
  // letters after a gives q.
  if (key.sym >= 0x80 && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  }
  return 0;
}

// The Alt stroke of a character key: a letter as the layout names it, a
// digit by its place, as the BIOS knew no layouts; none for other keys.
std::optional<KeyStroke> AltStroke(const SDL_Keysym& key, const BiosKey& place) {
  if (const char letter = LetterOf(key)) {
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
  // Only the text is lowered, so a letter in own must be lower case: Q matches q, and a digit
  // matches itself.
  return lower == static_cast<char32_t>(own);
}

}  // namespace

void KeyTranslator::Feed(const SDL_Event& event, std::vector<InputEvent>& events) {
  if (event.type == SDL_KEYDOWN) {
    OnKeyDown(event.key.keysym, events);
  } else if (event.type == SDL_TEXTINPUT) {
    OnText(event.text.text, events);
  }
}

// Also runs at the start of each key press, so an Alt stroke left without text goes out ahead of
// the next key's.
void KeyTranslator::Flush(std::vector<InputEvent>& events) {
  if (alt_pending_) {
    events.push_back({InputEvent::Kind::kKey, alt_stroke_});
    alt_pending_ = false;
    text_scan_ = 0;
  }
  drop_text_ = false;
}

// An empty stroke appends nothing yet still drops the text that follows, which is how a
// combination without a BIOS stroke is swallowed. The dropping lasts until the next key press or
// Flush.
void KeyTranslator::TakeKey(std::vector<InputEvent>& events, KeyStroke key) {
  if (key.character != 0 || key.scan != 0) events.push_back({InputEvent::Kind::kKey, key});
  drop_text_ = true;
  text_scan_ = 0;
  text_letter_ = 0;
  composing_ = false;
}

void KeyTranslator::OnKeyDown(const SDL_Keysym& key, std::vector<InputEvent>& events) {
  Flush(events);
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  if ((key.scancode == SDL_SCANCODE_PAUSE && ctrl) || key.scancode == SDL_SCANCODE_CANCEL ||
      key.sym == SDLK_CANCEL) {
    events.push_back({InputEvent::Kind::kBreak, {}});
    TakeKey(events, {});
    return;
  }
  const PcKey place = PcKeyOf(key);
  const BiosKey* entry = FindBiosKey(place);
  // Leaves text_scan_ and composing_ as they are, so Shift pressed between a dead key and its
  // letter does not break the composition.
  if (entry == nullptr) return;  // a modifier or a key the BIOS did not have
  if (entry->kind != BiosKey::Kind::kCharacter) {
    // A key without a stroke under these modifiers goes on to the text path below, and its text
    // then carries its scan code.
    if (const std::optional<KeyStroke> stroke = BiosStroke(place, ModifiersOf(key))) {
      TakeKey(events, *stroke);
      return;
    }
  } else if ((key.mod & KMOD_LALT) != 0) {
    // Left Alt is tested before Right Alt and Ctrl, so it wins when several are held.
    TakeKey(events, AltStroke(key, *entry).value_or(KeyStroke{}));
    return;
  } else if ((key.mod & (KMOD_RALT | KMOD_MODE)) != 0) {
    if (const std::optional<KeyStroke> stroke = AltStroke(key, *entry)) {
      alt_pending_ = true;
      alt_stroke_ = *stroke;
      alt_own_character_ = key.sym < 0x80 ? static_cast<char>(key.sym) : LetterOf(key);
      text_scan_ = place.code;
      text_letter_ = 0;
      composing_ = false;
      return;
    }
  } else if (ctrl) {
    const char letter = LetterOf(key);
    // Only letters have a Ctrl stroke here; Ctrl with another character key yields nothing, and
    // its text is dropped.
    TakeKey(events, letter != 0
                        ? FindBiosKey(PcKey{ScanOfAscii(static_cast<std::uint8_t>(letter))})->ctrl
                        : KeyStroke{});
    return;
  }
  // A scan code still set means the earlier key got no text. Dead acute at code 40, then E at 18:
  // composing_ becomes true, and the é that follows goes out with scan code 0.
  if (text_scan_ != 0) composing_ = true;
  text_scan_ = place.code;
  text_letter_ = key.sym >= 'a' && key.sym <= 'z' ? static_cast<char>(key.sym) : 0;
}

void KeyTranslator::OnText(const char* utf8, std::vector<InputEvent>& events) {
  if (alt_pending_) {
    alt_pending_ = false;
    // Right Alt+Q on a German layout types @, which is not q, so it goes on as a character with
    // scan code 16; on a layout that types q it becomes the Alt stroke.
    if (IsOwnCharacter(utf8, alt_own_character_)) {
      TakeKey(events, alt_stroke_);
      return;
    }
  } else if (drop_text_) {
    return;
  }
  const bool composed = composing_ || (text_letter_ != 0 && !IsOwnCharacter(utf8, text_letter_));
  AppendText(utf8, composed ? 0 : text_scan_, events);
  text_scan_ = 0;
  text_letter_ = 0;
  composing_ = false;
}

void KeyTranslator::AppendText(const char* utf8, std::uint8_t scan,
                               std::vector<InputEvent>& events) {
  while (*utf8 != '\0') {
    const int code = UnicodeToCp437(NextCodePoint(utf8));
    // Characters without a code page 437 code are skipped; the rest of the text still goes out.
    if (code > 0) {
      events.push_back({InputEvent::Kind::kKey, {static_cast<std::uint8_t>(code), scan}});
    }
  }
}

}  // namespace velmora
