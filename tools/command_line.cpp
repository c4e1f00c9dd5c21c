/*
 * Reads option values for the command-line tools, and turns a wrong command line or a failed run
 * into messages and an exit code.
 */
#include "command_line.h"

#include <iostream>
#include <string>

#include "os/console_hold.h"
#include "translation/translation.h"

namespace velmora {

bool TakeValue(std::string_view name, int argc, char** argv, int& index, std::string& value) {
  const std::string_view arg = argv[index];
  if (!arg.starts_with(name)) return false;
  if (arg.size() == name.size()) {
    if (index + 1 >= argc) throw UsageError{Fill(Tr("{1} needs a value"), {name})};
    // Leaves `index` on the value, so the caller's own ++index goes on behind it.
    value = argv[++index];
    return true;
  }
  // A longer option with the same beginning is not this one: for "--log", the argument "--login"
  // has 'i' here and is left to the caller.
  if (arg[name.size()] != '=') return false;
  value = arg.substr(name.size() + 1);
  return true;
}

int ReportUsageError(std::string_view tool, const UsageError& error, const char* usage) {
  std::cerr << tool << ": " << error.message << '\n' << Tr(usage);
  return kUsageError;
}

int HoldConsoleForTool(std::string_view tool, int code) {
  const std::string name(tool);
  const std::string number = std::to_string(code);
  return HoldConsoleAfterFailure(code, name + " skoncil s kodem " + number + " / " + name +
                                           " ended with code " + number +
                                           "  -  stisknete klavesu / press a key");
}

}  // namespace velmora
