#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/bios_keys.h"
#include "runtime/host.h"

namespace velmora {

// What the X11 and the SDL key maps share: both take characters from the
// layout's text and the other keys from the BIOS table.

// The BIOS key of an ASCII letter ('a' to 'z').
const BiosKey& LetterKey(char letter);

// The Alt stroke of a character key: `letter` as the layout names it (0:
// none), else a digit by its place `place`, as the BIOS knew no layouts;
// none for other keys.
std::optional<KeyStroke> AltStroke(char letter, const BiosKey& place);

// True when `utf8` is the single character `own` in either case.
bool IsOwnCharacter(const char* utf8, char own);

// Appends the characters of `utf8` that code page 437 has, each with `scan`.
void AppendCharacters(const char* utf8, std::uint8_t scan, std::vector<InputEvent>& events);

}  // namespace velmora
