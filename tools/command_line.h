#pragma once

#include <string>
#include <string_view>

namespace velmora {

// What the command-line tools share about their command lines.

// The exit status of a wrong command line.
inline constexpr int kUsageError = 64;

// A wrong command line, with the message for standard error.
struct UsageError {
  std::string message;
};

// "--name value" or "--name=value": true when argv[index] is this option, its
// value then in `value` and `index` on its last word. Throws UsageError when
// the value is missing.
bool TakeValue(std::string_view name, int argc, char** argv, int& index, std::string& value);

// Tells `error` on standard error as "TOOL: message", then the translated
// `usage`; returns kUsageError.
int ReportUsageError(std::string_view tool, const UsageError& error, const char* usage);

// `code`, once a console that closes with the tool (a double-click on
// Windows) has shown, in Czech and English, that `tool` ended with it and a
// key was pressed (HoldConsoleAfterFailure).
int HoldConsoleForTool(std::string_view tool, int code);

}  // namespace velmora
