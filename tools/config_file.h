#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "os/tool_io.h"

namespace velmora {

// What velmora2-config does with passwords and files, apart from its command
// line and the terminal.

// A refusal or failure, with the message for standard error.
struct Failure {
  std::string message;
};

// One line of `stream` without its line end (LF, or CR LF); nullopt at the end
// of input before any byte. Throws Failure past kMaxInputLineBytes, having
// read no further.
std::optional<std::string> ReadBoundedLine(std::FILE* stream);

// `line` (a CR at its end dropped), or Failure when it is longer than
// kMaxInputLineBytes.
std::string CheckedLine(std::string line);

// Why the program could not take `password`, naming positions only: the
// refusal must not show the secret. nullopt when it can.
std::optional<std::string> PasswordRefusal(std::string_view password);

// The characters letters and digits that cannot be used with this build's
// scramble offset, blank separated.
std::string UnusableCharacters();

// Why an existing `path` must not be replaced: it is not a regular file (a
// device, FIFO, socket or directory, also through a link). nullopt when it is
// one or does not exist.
std::optional<std::string> OutputRefusal(const std::string& path);

// Writes the file the program reads for `password` and `log_on` to `path`
// through os/safe_file.h, only the owner able to read it on POSIX systems (on
// Windows the folder's permissions apply). "" or the reason of a failure.
std::string WriteConfigFile(const std::string& path, std::string_view password, bool log_on);

// What the program makes of the file at `path`: the password state (never the
// password) and the log setting, one line each. Throws Failure when the
// program could not open or read it.
std::string CheckReport(const std::string& path);

}  // namespace velmora
