#pragma once

#include <cstdint>
#include <string>

#include "text/text.h"

namespace velmora {

// Console output of the program: code page 437 written as UTF-8 to the host's
// console, at once. A pending Ctrl-Break ends the program here.
void ConsoleWrite(const Text& text);
void ConsoleWriteChar(std::uint8_t code);
void ConsoleWriteLine();

std::string Cp437ToUtf8(std::string_view cp437);
// The code page 437 code of a Unicode code point, or -1 when it has none.
int UnicodeToCp437(char32_t code_point);

}  // namespace velmora
