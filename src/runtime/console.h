#pragma once

#include <cstdint>

#include "text/text.h"

namespace velmora {

// Console output of the program: code page 437 written as UTF-8 to the host's
// console, at once. A pending Ctrl-Break ends the program here.
void ConsoleWrite(const Text& text);
void ConsoleWriteChar(std::uint8_t code);
void ConsoleWriteLine();

}  // namespace velmora
