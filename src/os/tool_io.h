#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace velmora {

// What the command-line tools need of the operating system beyond standard
// C++: the terminal and byte-exact standard output (files: os/safe_file.h).

// True when standard input is a terminal (a console on Windows).
bool StdinIsTerminal();

// A line of input is taken up to this many bytes (a CR before the LF not
// counted); a longer one is refused, so no input costs more memory.
inline constexpr std::size_t kMaxInputLineBytes = 256;

// Shows `prompt` on standard error and reads one line from the terminal with
// its echo off, without the LF; nullopt when it cannot. The echo comes back
// even when the tool is interrupted meanwhile. At most kMaxInputLineBytes + 2
// bytes of the line are kept, enough to tell an overlong line.
std::optional<std::string> ReadHiddenLine(const char* prompt);

// Standard output passes bytes unchanged (Windows would write CR LF for LF).
void UseBinaryStdout();

}  // namespace velmora
