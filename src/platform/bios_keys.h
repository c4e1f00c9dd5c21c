#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/host.h"

namespace velmora {

// The keyboard BIOS's codes, shared by the SDL window and the scripted host so
// that both speak the same key names.
//
// Names: a single printable character ("a", "A", "7", "+"), "Space", "Enter",
// "Esc", "Backspace", "Tab", "Shift+Tab", "F1".."F12" with "Shift+", "Ctrl+"
// or "Alt+" in front, the cursor block "Up", "Down", "Left", "Right", "Home",
// "End", "PgUp", "PgDn", "Ins", "Del" (also with "Ctrl+"), "Ctrl+A".."Ctrl+Z",
// "Alt+A".."Alt+Z" and "Alt+0".."Alt+9". Names are case-sensitive.
std::optional<KeyStroke> KeyByName(std::string_view name);

// The scan code of the key that types this ASCII character on a US keyboard
// (30 for "a" and "A", 57 for a blank); 0 for other codes.
std::uint8_t ScanOfAscii(std::uint8_t character);

}  // namespace velmora
