#include "config_file.h"

#include <filesystem>
#include <utility>

#include "app/config.h"
#include "deployment.h"
#include "platform/internal.h"
#include "platform/program_exit.h"
#include "platform/text_file.h"
#include "program/password.h"
#include "testing/scripted_host.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const char* KindName(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::directory:
      return "directory";
    case fs::file_type::fifo:
      return "FIFO";
    case fs::file_type::socket:
      return "socket";
    case fs::file_type::character:
    case fs::file_type::block:
      return "device";
    default:
      return "special file";
  }
}

std::string DescribePassword(Text line) {
  if (line.Empty()) return "password: none\n";
  const Text stored = line;
  if (!DescramblePassword(line)) {
    std::size_t position = 0;
    while (IsAlphanumeric(stored[position])) ++position;
    return "password: rejected, stored character " + std::to_string(position + 1) +
           " is not a letter or digit: the program starts without a password\n";
  }
  std::string report = "password: set (" + std::to_string(line.Length()) +
                       (line.Length() == 1 ? " character)\n" : " characters)\n");
  constexpr const char* kLockedOut =
      ": it can never be typed, and the program ends after three wrong attempts\n";
  if (line.Length() > kPasswordCapacity) {
    report += "note: the entry field holds " + std::to_string(kPasswordCapacity) + " characters" +
              kLockedOut;
  }
  for (std::size_t i = 0; i < line.Length(); ++i) {
    if (!IsAlphanumeric(line[i])) {
      report += "note: character " + std::to_string(i + 1) +
                " is not a letter or digit, which the entry field does not take" + kLockedOut;
      break;
    }
  }
  return report;
}

std::string OpenErrorText(int dos_code) {
  switch (dos_code) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "access denied";
    default:
      return "DOS error " + std::to_string(dos_code);
  }
}

}  // namespace

std::string CheckedLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxInputLineBytes) {
    throw Failure{"the input line is longer than " + std::to_string(kMaxInputLineBytes) +
                  " bytes; nothing written"};
  }
  return line;
}

std::optional<std::string> ReadBoundedLine(std::FILE* stream) {
  std::string line;
  int code = 0;
  // One byte more than the bound may be the CR of a CR LF.
  while (line.size() <= kMaxInputLineBytes + 1 && (code = std::getc(stream)) != EOF &&
         code != '\n') {
    line.push_back(static_cast<char>(code));
  }
  if (std::ferror(stream)) throw Failure{"cannot read standard input"};
  if (code == EOF && line.empty()) return std::nullopt;
  return CheckedLine(std::move(line));
}

std::string UnusableCharacters() {
  std::string list;
  for (int code = 0; code < 0x100; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    if (IsAlphanumeric(character) && !StoresAsAlphanumeric(character)) {
      if (!list.empty()) list += ' ';
      list += static_cast<char>(character);
    }
  }
  return list;
}

std::optional<std::string> PasswordRefusal(std::string_view password) {
  for (std::size_t i = 0; i < password.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(password[i]);
    const std::string position = "character " + std::to_string(i + 1);
    if (!IsAlphanumeric(code)) {
      return position +
             " is not a letter or digit (0-9, A-Z, a-z); the entry field takes nothing else";
    }
    if (!StoresAsAlphanumeric(code)) {
      return position +
             " would be stored as a character that is not a letter or digit, so the "
             "program would start without a password; with scramble offset " +
             std::to_string(deployment::kScrambleOffset) +
             " these cannot be used: " + UnusableCharacters();
    }
  }
  if (password.size() > kPasswordCapacity) {
    return "the password has " + std::to_string(password.size()) +
           " characters; the entry field holds " + std::to_string(kPasswordCapacity);
  }
  return std::nullopt;
}

std::optional<std::string> OutputRefusal(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || fs::is_regular_file(status)) return std::nullopt;
  return path + " is a " + KindName(status) + ", not a regular file; nothing written";
}

std::string CheckReport(const std::string& path) {
  if (path.size() > Text::kMaxLength) throw Failure{path + ": the name is too long"};
  // A read error reaches the console as the program would show it.
  ScriptedHost console;
  const HostAttachment attachment(console);
  TextFile file;
  const int code = OpenTextFile(file, Text(path));
  if (code != 0) {
    throw Failure{"cannot open " + path + " (" + OpenErrorText(code) +
                  "): the program stops at its file check"};
  }
  try {
    const Text password_line = ReadTextLine(file);
    const Text setting_line = ReadTextLine(file);
    CloseTextFile(file);
    return DescribePassword(password_line) +
           (IsLogOnSetting(setting_line) ? "log: ON\n" : "log: OFF\n");
  } catch (const ProgramExit&) {
    if (file.stream != nullptr) std::fclose(file.stream);
    file = TextFile{};
    std::string message = console.Transcript();
    if (!message.empty() && message.back() == '\n') message.pop_back();
    throw Failure{"cannot read " + path + ": " + message};
  }
}

}  // namespace velmora
