#include "hosts/sdl/sdl_keys.h"

#include <array>
#include <optional>

#include "platform/bios_keys.h"
#include "platform/console.h"

namespace velmora {
namespace {

struct CursorKey {
  SDL_Keycode sym;
  SDL_Scancode keypad;
  std::uint8_t plain;
  std::uint8_t ctrl;
};

constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {SDLK_HOME, SDL_SCANCODE_KP_7, 71, 119},
    {SDLK_UP, SDL_SCANCODE_KP_8, 72, 141},
    {SDLK_PAGEUP, SDL_SCANCODE_KP_9, 73, 132},
    {SDLK_LEFT, SDL_SCANCODE_KP_4, 75, 115},
    {SDLK_RIGHT, SDL_SCANCODE_KP_6, 77, 116},
    {SDLK_END, SDL_SCANCODE_KP_1, 79, 117},
    {SDLK_DOWN, SDL_SCANCODE_KP_2, 80, 145},
    {SDLK_PAGEDOWN, SDL_SCANCODE_KP_3, 81, 118},
    {SDLK_INSERT, SDL_SCANCODE_KP_0, 82, 146},
    {SDLK_DELETE, SDL_SCANCODE_KP_PERIOD, 83, 147},
}};

bool IsKeypadCursorPosition(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_KP_5) return true;
  for (const CursorKey& key : kCursorKeys) {
    if (key.keypad == scancode) return true;
  }
  return false;
}

// The keypad types digits while exactly one of Num Lock and Shift is on.
bool KeypadTypesDigits(Uint16 mod) {
  return ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);
}

// Some table keys and what they give; nullopt means the key is no table key,
// a stroke with character and scan 0 means it is one that gives nothing.
std::optional<KeyStroke> TableStroke(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_ESCAPE:
      return KeyStroke{27, 1};
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return KeyStroke{13, 28};
    case SDLK_BACKSPACE:
      return KeyStroke{8, 14};
    case SDLK_TAB:
      return shift ? KeyStroke{0, 15} : KeyStroke{9, 15};
    case SDLK_SPACE:
      return KeyStroke{32, 57};
    default:
      break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) {
    const int index = static_cast<int>(key.sym - SDLK_F1);
    const bool high = index >= 10;
    int scan = 0;
    if (alt) {
      scan = high ? 139 : 104;
    } else if (ctrl) {
      scan = high ? 137 : 94;
    } else if (shift) {
      scan = high ? 135 : 84;
    } else {
      scan = high ? 133 : 59;
    }
    return KeyStroke{0, static_cast<std::uint8_t>(scan + (high ? index - 10 : index))};
  }
  const bool keypad_cursor = IsKeypadCursorPosition(key.scancode) && !KeypadTypesDigits(key.mod);
  if (keypad_cursor && key.scancode == SDL_SCANCODE_KP_5) return KeyStroke{};
  for (const CursorKey& cursor : kCursorKeys) {
    const bool named = key.sym == cursor.sym && !IsKeypadCursorPosition(key.scancode);
    if (named || (keypad_cursor && key.scancode == cursor.keypad)) {
      return KeyStroke{0, ctrl ? cursor.ctrl : cursor.plain};
    }
  }
  return std::nullopt;
}

// The letter a key stands for: the layout's letter, or the key's US letter
// when the layout writes another script there.
char LetterOf(const SDL_Keysym& key) {
  if (key.sym >= 'a' && key.sym <= 'z') return static_cast<char>(key.sym);
  if (key.sym >= 0x80 && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  }
  return 0;
}

// Alt with a digit goes by the key's place, as the BIOS knew no layouts.
std::optional<KeyStroke> AltDigit(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return KeyStroke{0, static_cast<std::uint8_t>(120 + (scancode - SDL_SCANCODE_1))};
  }
  if (scancode == SDL_SCANCODE_0) return KeyStroke{0, 129};
  return std::nullopt;
}

std::optional<KeyStroke> AltStroke(const SDL_Keysym& key) {
  if (const char letter = LetterOf(key)) {
    return KeyStroke{0, ScanOfAscii(static_cast<std::uint8_t>(letter))};
  }
  return AltDigit(key.scancode);
}

// Decodes one code point and advances `utf8`; U+FFFD for a malformed one.
char32_t NextCodePoint(const char*& utf8) {
  const auto lead = static_cast<unsigned char>(*utf8++);
  int length = 0;
  char32_t code_point = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    length = 1;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3;
    code_point = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < length; ++i) {
    const auto next = static_cast<unsigned char>(*utf8);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    code_point = (code_point << 6) | (next & 0x3F);
    ++utf8;
  }
  return code_point;
}

// True when `utf8` is the single character `own` in either case.
bool IsOwnCharacter(const char* utf8, char own) {
  const char32_t code_point = NextCodePoint(utf8);
  if (*utf8 != '\0') return false;
  const char32_t lower =
      code_point >= 'A' && code_point <= 'Z' ? code_point - 'A' + 'a' : code_point;
  return lower == static_cast<char32_t>(own);
}

}  // namespace

std::uint8_t BiosScanOfScancode(SDL_Scancode scancode) {
  static constexpr std::array<std::uint8_t, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                            36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                            31, 20, 22, 47, 17, 45, 21, 44};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kLetters[scancode - SDL_SCANCODE_A];
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return static_cast<std::uint8_t>(2 + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_MINUS:
      return 12;
    case SDL_SCANCODE_EQUALS:
      return 13;
    case SDL_SCANCODE_LEFTBRACKET:
      return 26;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 27;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return 43;
    case SDL_SCANCODE_SEMICOLON:
      return 39;
    case SDL_SCANCODE_APOSTROPHE:
      return 40;
    case SDL_SCANCODE_GRAVE:
      return 41;
    case SDL_SCANCODE_COMMA:
      return 51;
    case SDL_SCANCODE_PERIOD:
      return 52;
    case SDL_SCANCODE_SLASH:
      return 53;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 86;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 55;
    case SDL_SCANCODE_KP_7:
      return 71;
    case SDL_SCANCODE_KP_8:
      return 72;
    case SDL_SCANCODE_KP_9:
      return 73;
    case SDL_SCANCODE_KP_MINUS:
      return 74;
    case SDL_SCANCODE_KP_4:
      return 75;
    case SDL_SCANCODE_KP_5:
      return 76;
    case SDL_SCANCODE_KP_6:
      return 77;
    case SDL_SCANCODE_KP_PLUS:
      return 78;
    case SDL_SCANCODE_KP_1:
      return 79;
    case SDL_SCANCODE_KP_2:
      return 80;
    case SDL_SCANCODE_KP_3:
      return 81;
    case SDL_SCANCODE_KP_0:
      return 82;
    case SDL_SCANCODE_KP_PERIOD:
      return 83;
    case SDL_SCANCODE_KP_DIVIDE:
      return 53;
    default:
      return 0;
  }
}

void KeyTranslator::Feed(const SDL_Event& event, std::vector<InputEvent>& events) {
  if (event.type == SDL_KEYDOWN) {
    OnKeyDown(event.key.keysym, events);
  } else if (event.type == SDL_TEXTINPUT) {
    OnText(event.text.text, events);
  }
}

void KeyTranslator::Flush(std::vector<InputEvent>& events) {
  if (alt_pending_) {
    events.push_back({InputEvent::Kind::kKey, alt_stroke_});
    alt_pending_ = false;
    text_scan_ = 0;
  }
  drop_text_ = false;
}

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
  if (const std::optional<KeyStroke> stroke = TableStroke(key)) {
    TakeKey(events, *stroke);
    return;
  }
  const std::uint8_t scan = BiosScanOfScancode(key.scancode);
  if (scan == 0) return;  // a modifier or a key the BIOS did not have
  if ((key.mod & KMOD_LALT) != 0) {
    TakeKey(events, AltStroke(key).value_or(KeyStroke{}));
    return;
  }
  if ((key.mod & (KMOD_RALT | KMOD_MODE)) != 0) {
    if (const std::optional<KeyStroke> stroke = AltStroke(key)) {
      alt_pending_ = true;
      alt_stroke_ = *stroke;
      alt_own_character_ = key.sym < 0x80 ? static_cast<char>(key.sym) : LetterOf(key);
      text_scan_ = scan;
      text_letter_ = 0;
      composing_ = false;
      return;
    }
  } else if (ctrl) {
    const char letter = LetterOf(key);
    const auto code = static_cast<std::uint8_t>(letter - 'a' + 1);
    const std::uint8_t letter_scan = ScanOfAscii(static_cast<std::uint8_t>(letter));
    TakeKey(events, letter != 0 ? KeyStroke{code, letter_scan} : KeyStroke{});
    return;
  }
  if (text_scan_ != 0) composing_ = true;
  text_scan_ = scan;
  text_letter_ = key.sym >= 'a' && key.sym <= 'z' ? static_cast<char>(key.sym) : 0;
}

void KeyTranslator::OnText(const char* utf8, std::vector<InputEvent>& events) {
  if (alt_pending_) {
    alt_pending_ = false;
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
    if (code > 0) {
      events.push_back({InputEvent::Kind::kKey, {static_cast<std::uint8_t>(code), scan}});
    }
  }
}

}  // namespace velmora
