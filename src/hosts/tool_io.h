#pragma once

#include <optional>
#include <string>

namespace velmora {

// What the command-line tools need of the operating system beyond standard
// C++: the terminal, private files and byte-exact standard output.

// True when standard input is a terminal (a console on Windows).
bool StdinIsTerminal();

// Shows `prompt` on standard error and reads one line from the terminal with
// its echo off; nullopt when it cannot. The echo comes back even when the
// tool is interrupted meanwhile.
std::optional<std::string> ReadHiddenLine(const char* prompt);

// Writes `bytes` to `path` through a temporary file renamed over it, so that
// a failure leaves the old file as it was; on POSIX systems only the owner
// may read it, on Windows the directory's permissions apply. Returns the
// reason of a failure.
std::optional<std::string> WriteSecretFile(const std::string& path, const std::string& bytes);

// Standard output passes bytes unchanged (Windows would write CR LF for LF).
void UseBinaryStdout();

}  // namespace velmora
