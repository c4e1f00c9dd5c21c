/*
 * Turns letters and runs of UTF-8 text into BIOS table strokes and key events for the key maps.
 */
#include "hosts/keymaps/character_keys.h"

#include "text/transliteration.h"

namespace velmora {

const BiosKey& LetterKey(char letter) {
  // The lookup's result is dereferenced unchecked, so `letter` must be one the BIOS table has.
  return *FindBiosKey(PcKey{ScanOfAscii(static_cast<std::uint8_t>(letter))});
}

std::optional<KeyStroke> AltStroke(char letter, const BiosKey& place) {
  if (letter != 0) return LetterKey(letter).alt;
  if (place.alt.scan != 0) return place.alt;
  return std::nullopt;
}

bool IsOwnCharacter(const char* utf8, char own) {
  const char32_t code_point = NextCodePoint(utf8);
  // NextCodePoint has moved `utf8` on, so anything left is a second character.
  if (*utf8 != '\0') return false;
  const char32_t lower =
      code_point >= 'A' && code_point <= 'Z' ? code_point - 'A' + 'a' : code_point;
  return lower == static_cast<char32_t>(own);
}

void AppendCharacters(const char* utf8, std::uint8_t scan, std::vector<InputEvent>& events) {
  while (*utf8 != '\0') {
    const int code = UnicodeToCp437(NextCodePoint(utf8));
    if (code > 0) {
      events.push_back({InputEvent::Kind::kKey, {static_cast<std::uint8_t>(code), scan}});
    }
  }
}

}  // namespace velmora
