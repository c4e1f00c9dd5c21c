/*
 * Checks passwords, writes the configuration file and reports what an existing one holds. A new
 * password passes through ReadBoundedLine or CheckedLine, then PasswordRefusal, and OutputRefusal
 * looks at the target before WriteConfigFile replaces it. CheckReport goes the other way, reading
 * the file with the program's own text file routines on a scripted console. Failures are thrown
 * with their message or returned as text, and nothing is printed here.
 */
#include "config_file.h"

#include <filesystem>
#include <utility>

#include "app/config.h"
#include "deployment.h"
#include "hosts/scripted/scripted_host.h"
#include "os/safe_file.h"
#include "program/password.h"
#include "runtime/embedding.h"
#include "runtime/program_exit.h"
#include "runtime/text_file.h"
#include "translation/translation.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// OutputRefusal has already let regular files through, so the default stands for the remaining odd
// kinds.
const char* KindName(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::directory:
      return Tr("directory");
    case fs::file_type::fifo:
      return Tr("FIFO");
    case fs::file_type::socket:
      return Tr("socket");
    case fs::file_type::character:
    case fs::file_type::block:
      return Tr("device");
    default:
      return Tr("special file");
  }
}

std::string DescribePassword(Text line) {
  if (line.Empty()) return std::string(Tr("password: none")) + '\n';
  // Taken before DescramblePassword gets `line`, so that the fault is told from the line as it was
  // read.
  const Text stored = line;
  // The program's own words for it, as it writes them on standard error.
  if (!DescramblePassword(line)) {
    return Fill(Tr("password: rejected: {1}"), {PasswordLineFault(stored)}) + '\n';
  }
  std::string report = Fill(TrCount("password: set ({1} character)",
                                    "password: set ({1} characters)", line.Length()),
                            {std::to_string(line.Length())}) +
                       '\n';
  const std::string locked_out =
      Tr("it can never be typed, and the program ends after three wrong attempts");
  // An overlong password is accepted from the file but cannot be typed, so it earns a note and no
  // rejection.
  if (line.Length() > kPasswordCapacity) {
    report += Fill(Tr("note: the entry field holds {1} characters: {2}"),
                   {std::to_string(kPasswordCapacity), locked_out}) +
              '\n';
  }
  for (std::size_t i = 0; i < line.Length(); ++i) {
    if (!IsAlphanumeric(line[i])) {
      report += Fill(Tr("note: character {1} is not a letter or digit, which the entry field "
                        "does not take: {2}"),
                     {std::to_string(i + 1), locked_out}) +
                '\n';
      // One such character already locks the user out, so the first is enough; its position counts
      // from 1.
      break;
    }
  }
  return report;
}

std::string OpenErrorText(int dos_code) {
  switch (dos_code) {
    case 2:
      return Tr("file not found");
    case 3:
      return Tr("path not found");
    case 4:
      return Tr("too many open files");
    case 5:
      return Tr("access denied");
    default:
      return Fill(Tr("DOS error {1}"), {std::to_string(dos_code)});
  }
}

}  // namespace

std::string CheckedLine(std::string line) {
  // The CR goes before the length test, so a line of exactly the bound still passes with a CR LF
  // end.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxInputLineBytes) {
    throw Failure{Fill(Tr("the input line is longer than {1} bytes; nothing written"),
                       {std::to_string(kMaxInputLineBytes)})};
  }
  return line;
}

std::optional<std::string> ReadBoundedLine(std::FILE* stream) {
  std::string line;
  // An int, since EOF must stay distinct from the byte 0xFF. With a bound of N the loop stops at N
  // + 2 bytes: even if the last is a CR, N + 1 remain and CheckedLine refuses the line.
  int code = 0;
  // One byte more than the bound may be the CR of a CR LF.
  while (line.size() <= kMaxInputLineBytes + 1 && (code = std::getc(stream)) != EOF &&
         code != '\n') {
    line.push_back(static_cast<char>(code));
  }
  // getc returns EOF for an error too, so without this test a failed read would pass for the end
  // of input.
  if (std::ferror(stream)) throw Failure{Tr("cannot read standard input")};
  // An empty line gives "" and not nullopt, and a last line without a line end still counts.
  if (code == EOF && line.empty()) return std::nullopt;
  return CheckedLine(std::move(line));
}

std::string UnusableCharacters() {
  std::string list;
  // An int counter, because an 8-bit one would wrap at 255 and the loop would not end.
  for (int code = 0; code < 0x100; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    if (IsAlphanumeric(character) && !StoresAsAlphanumeric(character)) {
      if (!list.empty()) list += ' ';
      list += static_cast<char>(character);
    }
  }
  return list;
}

// Reports the first fault found, characters before length. An empty password passes, as it means
// none.
std::optional<std::string> PasswordRefusal(std::string_view password) {
  for (std::size_t i = 0; i < password.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(password[i]);
    const std::string position = std::to_string(i + 1);
    if (!IsAlphanumeric(code)) {
      return Fill(Tr("character {1} is not a letter or digit (0-9, A-Z, a-z); the entry field "
                     "takes nothing else"),
                  {position});
    }
    if (!StoresAsAlphanumeric(code)) {
      return Fill(Tr("character {1} would be stored as a character that is not a letter or "
                     "digit, so the program would start without a password; with scramble "
                     "offset {2} these cannot be used: {3}"),
                  {position, std::to_string(deployment::kScrambleOffset), UnusableCharacters()});
    }
  }
  if (password.size() > kPasswordCapacity) {
    return Fill(Tr("the password has {1} characters; the entry field holds {2}"),
                {std::to_string(password.size()), std::to_string(kPasswordCapacity)});
  }
  return std::nullopt;
}

std::optional<std::string> OutputRefusal(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A failed lookup is no refusal; the write that follows then gives its own reason.
  if (error || fs::is_regular_file(status)) return std::nullopt;
  return Fill(Tr("{1} is a {2}, not a regular file; nothing written"), {path, KindName(status)});
}

std::string WriteConfigFile(const std::string& path, std::string_view password, bool log_on) {
  // Named so that the bytes outlive the pointer into them that is passed on.
  const std::string bytes = ConfigFileBytes(Text(password), log_on);
  return WriteFileSafely(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                         {.mode = 0600});
}

std::string CheckReport(const std::string& path) {
  // Tested before Text(path) is built, as a Text has a maximum length.
  if (path.size() > Text::kMaxLength) throw Failure{Fill(Tr("{1}: the name is too long"), {path})};
  // A read error reaches the console as the program would show it.
  ScriptedHost console;
  // `console` is declared first and so outlives the attachment made on it.
  const HostAttachment attachment(console);
  TextFile file;
  const int code = OpenTextFile(file, Text(path));
  if (code != 0) {
    throw Failure{Fill(Tr("cannot open {1} ({2}): the program stops at its file check"),
                       {path, OpenErrorText(code)})};
  }
  try {
    const Text password_line = ReadTextLine(file);
    const Text setting_line = ReadTextLine(file);
    CloseTextFile(file);
    return DescribePassword(password_line) +
           (IsLogOnSetting(setting_line) ? Tr("log: ON") : Tr("log: OFF")) + '\n';
  } catch (const ProgramExit&) {
    // The exit skipped CloseTextFile, so the stream is closed here, and resetting `file` drops the
    // pointer to it.
    if (file.stream != nullptr) std::fclose(file.stream);
    file = TextFile{};
    std::string message = console.Transcript();
    // The caller ends the message with a line end of its own.
    if (!message.empty() && message.back() == '\n') message.pop_back();
    throw Failure{Fill(Tr("cannot read {1}: {2}"), {path, message})};
  }
}

}  // namespace velmora
