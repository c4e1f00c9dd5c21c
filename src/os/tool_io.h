#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace velmora {

// What the command-line tools need of the operating system beyond standard
// C++: the terminal, private files and byte-exact standard output.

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

// Writes `bytes` to `path` through a temporary file renamed over it, so that
// a failure leaves the old file as it was; on POSIX systems only the owner
// may read it, on Windows the directory's permissions apply. The temporary
// file has a short name in the same directory and is removed on every
// failure, and on POSIX systems also when SIGINT, SIGTERM, SIGHUP or SIGQUIT
// end the tool meanwhile. Returns the reason of a failure.
std::optional<std::string> WriteSecretFile(const std::string& path, const std::string& bytes);

// Standard output passes bytes unchanged (Windows would write CR LF for LF).
void UseBinaryStdout();

}  // namespace velmora
