#include "app/config.h"

#include "deployment.h"
#include "program/globals.h"
#include "program/password.h"
#include "runtime/console.h"
#include "runtime/host.h"
#include "runtime/problem_report.h"
#include "runtime/program_exit.h"
#include "runtime/text_file.h"
#include "runtime/timing.h"

namespace velmora {
namespace {

constexpr std::uint8_t kProgressMark = 254;
constexpr std::string_view kNoPassword = "so no password is set";

bool StartsWithByteOrderMark(const Text& line) {
  return line.Length() >= 3 && line[0] == 0xEF && line[1] == 0xBB && line[2] == 0xBF;
}

}  // namespace

Text ScramblePassword(const Text& password) {
  Text stored = password;
  for (std::size_t i = 0; i < stored.Length(); ++i) {
    stored.Set(i, static_cast<std::uint8_t>(stored[i] + deployment::kScrambleOffset));
  }
  return stored;
}

// The sum is kept as an int so that one above 255 is refused instead of wrapping round to a byte
// that might pass. With an offset of 1, for example, '9' (57) would become 58, a colon, and be
// refused.
bool StoresAsAlphanumeric(std::uint8_t code) {
  const int stored = code + deployment::kScrambleOffset;
  return stored <= 0xFF && IsAlphanumeric(static_cast<std::uint8_t>(stored));
}

bool IsLogOnSetting(const Text& line) {
  return line == Text(kLogOnSetting);
}

std::string ConfigFileBytes(const Text& password, bool log_on) {
  std::string bytes(ScramblePassword(password).View());
  bytes += kConfigLineEnd;
  bytes += log_on ? kLogOnSetting : kLogOffSetting;
  bytes += kConfigLineEnd;
  return bytes;
}

// Scans to the first character that is not a letter or digit and names the cause from it. For "AB
// C" the scan stops at index 2 and the message says character 3, counting from 1. An empty line
// ends the scan at once and counts as valid.
std::string PasswordLineFault(const Text& line) {
  std::size_t position = 0;
  while (position < line.Length() && IsAlphanumeric(line[position])) ++position;
  if (position == line.Length()) return {};
  std::string fault = "line 1 ";
  const std::uint8_t code = line[position];
  // Without its CR the line runs on into line 2.
  if (code == '\n') {
    fault += "ends with LF only; the program expects CR LF line ends";
  } else if (position == 0 && StartsWithByteOrderMark(line)) {
    fault +=
        "starts with a byte order mark (UTF-8 saved with a signature); the program "
        "expects plain text without one";
  } else if (code == ' ' || code == '\t') {
    fault += "holds a blank at character " + std::to_string(position + 1) +
             "; the program expects letters and digits only";
  } else {
    fault += "holds a character outside letters and digits at character " +
             std::to_string(position + 1) + "; the program expects letters and digits only";
  }
  fault += ", ";
  fault += kNoPassword;
  return fault;
}

// Each character is tested in its stored form, before the offset is taken off. The text is changed
// in place, so after a failure the characters before the bad one are already decoded and the
// caller has to discard the mixture.
bool DescramblePassword(Text& stored) {
  for (std::size_t i = 0; i < stored.Length(); ++i) {
    if (!IsAlphanumeric(stored[i])) return false;
    stored.Set(i, static_cast<std::uint8_t>(stored[i] - deployment::kScrambleOffset));
  }
  return true;
}

void CheckConfigFile() {
  ConsoleWriteLine();
  ConsoleWrite("Velmora II - informacni baze");
  ConsoleWriteLine();
  Delay(99);
  ConsoleWriteChar(kProgressMark);
  ConsoleWrite(" Kontrola souboru CFG ... ");
  if (OpenTextFile(CfgFile, kConfigFileName) != 0) {
    ConsoleWrite("NENALEZEN !!!");
    ConsoleWriteLine();
    ReportMissingFile(kConfigFileName);
    ExitProgram(1);
  }
  ConsoleWrite("OK");
  ConsoleWriteLine();
  LogCounter = 0;
}

void ReadConfig() {
  Delay(111);
  ConsoleWriteChar(kProgressMark);
  ConsoleWrite(" Cteni hesla CFG ... ");
  EntryPassword = ReadTextLine(CfgFile);
  // Kept because descrambling overwrites EntryPassword, while PasswordLineFault needs the line as
  // it was read.
  const Text read = EntryPassword;
  if (DescramblePassword(EntryPassword)) {
    ConsoleWrite("OK");
  } else {
    // Drops the partly decoded text; the empty password left behind is what the report means by no
    // password being set.
    EntryPassword.Clear();
    ConsoleWrite("CHYBA !!!");
    ActiveHost().ReportProblem(std::string("velmora2: ") + kConfigFileName + ": " +
                               PasswordLineFault(read));
  }
  ConsoleWriteLine();
  Delay(111);
  ConsoleWriteChar(kProgressMark);
  ConsoleWrite(" Cteni nastaveni CFG ... ");
  // Has to follow the password read, since the lines are taken from CfgFile in order.
  const Text setting = ReadTextLine(CfgFile);
  CommandDisplay = IsLogOnSetting(setting);
  ConsoleWrite(CommandDisplay ? "ON" : "OFF");
  ConsoleWriteLine();
  Delay(333);
}

}  // namespace velmora
