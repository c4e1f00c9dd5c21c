// velmora2-config: writes velmora2.cfg from a password typed without echo (or
// one line of standard input), and reports what the program makes of a file.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/config.h"
#include "command_line.h"
#include "config_file.h"
#include "deployment.h"
#include "os/tool_io.h"
#include "translation/translation.h"
#include "version.h"

namespace velmora {
namespace {

// Kept apart from kUsageError (64), so a script can tell a refused password or failed write from a
// wrong command line. kExitStatusHelp states both numbers and must change with them.
constexpr int kFailure = 1;

// Holds the untranslated text; the translation is looked up when it is printed, after
// StartTranslation has run.
constexpr const char* kUsage = TrLater(
    "Usage: velmora2-config [--output FILE] [--log on|off] [--password-stdin]\n"
    "       velmora2-config --check FILE\n"
    "       velmora2-config --help | --version\n");

// The limits and the default file name are written out here by hand, so a change to them has to be
// made here as well. The characters this build cannot use depend on its scramble offset, so Run
// adds them after this text.
constexpr const char* kHelp = TrLater(
    "Writes the configuration file of Velmora II, or reports what the program\n"
    "reads from one.\n"
    "\n"
    "  --output FILE     file to write (default ./velmora2.cfg); mode 0600\n"
    "  --log on|off      line 2: on shows the message log, off the listing of\n"
    "                    ZAZNAMY (default off)\n"
    "  --password-stdin  read the password as one line of standard input instead\n"
    "                    of asking twice on the terminal without echo\n"
    "  --check FILE      report the password state (never the password) and the\n"
    "                    log setting as the program reads them\n"
    "  --help            this text\n"
    "  --version         the version\n"
    "\n"
    "After writing, the tool reports the file, whether a password is set and its\n"
    "length (never the password), and the log setting.\n"
    "\n"
    "The password is never taken from the command line. An empty password means\n"
    "none. It may hold letters and digits (0-9, A-Z, a-z) whose stored form is a\n"
    "letter or digit too, at most 22 of them (the entry field holds 22).\n");

constexpr const char* kExitStatusHelp =
    TrLater("Exit status: 0 done, 1 refused password or failure, 64 usage error.\n");

// The defaults cannot show whether an option was typed, as "--log off" leaves log_on as it was.
// The two `given` flags record that, so that --check can refuse the combination.
struct Options {
  bool help = false;
  bool version = false;
  std::optional<std::string> check_path;
  std::string output_path = kConfigFileName;
  bool output_given = false;
  bool log_on = false;
  bool log_given = false;
  bool password_stdin = false;
};

// The whole line is parsed before anything is done, so a mistake after --help is still a usage
// error. TakeValue moves `index` past a separate value, which keeps "on" in "--log on" from being
// read as an argument of its own. When an option is repeated, the last value counts.
Options ParseOptions(int argc, char** argv) {
  Options options;
  std::string value;
  for (int index = 1; index < argc; ++index) {
    const std::string_view arg = argv[index];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (TakeValue("--check", argc, argv, index, value)) {
      options.check_path = value;
    } else if (TakeValue("--output", argc, argv, index, value)) {
      options.output_path = value;
      options.output_given = true;
    } else if (TakeValue("--log", argc, argv, index, value)) {
      if (value != "on" && value != "off") throw UsageError{Tr("--log takes on or off")};
      options.log_on = value == "on";
      options.log_given = true;
    } else if (arg == "--password-stdin") {
      options.password_stdin = true;
    } else if (arg.starts_with("-")) {
      // Has to come after the known options, which begin with a dash as well.
      throw UsageError{Fill(Tr("unknown option {1}"), {arg})};
    } else {
      // The message does not repeat the argument, which may be a password typed in the wrong
      // place.
      throw UsageError{
          Tr("unexpected argument; the password is never taken from the command line (use "
             "--password-stdin or type it when asked)")};
    }
  }
  if (options.check_path && (options.output_given || options.log_given || options.password_stdin)) {
    throw UsageError{Tr("--check takes no other option")};
  }
  // Catches "--output=" and an empty quoted name, where a value was given but is empty.
  if (options.output_path.empty()) throw UsageError{Tr("--output needs a file name")};
  return options;
}

// From standard input one line is taken, and input that ends before any byte counts as the empty
// password, meaning none. Otherwise the password is asked for twice, because it cannot be seen
// while typed. Without a terminal this is a usage error (64), while a failed read from the
// terminal is a failure (1).
std::string ReadPassword(bool from_stdin) {
  if (from_stdin) return ReadBoundedLine(stdin).value_or("");
  if (!StdinIsTerminal()) {
    throw UsageError{Tr("standard input is not a terminal; use --password-stdin")};
  }
  const auto first = ReadHiddenLine(Tr("Password (empty for none): "));
  if (!first) throw Failure{Tr("cannot read the password from the terminal")};
  const auto second = ReadHiddenLine(Tr("Password again: "));
  if (!second) throw Failure{Tr("cannot read the password from the terminal")};
  // Both entries go through CheckedLine before they are compared, so a CR at the end of just one
  // of them makes no difference. A line that is too long ends here with Failure.
  std::string password = CheckedLine(*first);
  if (password != CheckedLine(*second)) {
    throw Failure{Tr("the two passwords differ; nothing written")};
  }
  return password;
}

// Both refusals come before WriteConfigFile, so a bad password or an unsuitable output path leaves
// an existing file as it was. Each problem leaves as Failure, which RunTool prints and turns into
// status 1.
int WriteConfig(const Options& options) {
  const std::string password = ReadPassword(options.password_stdin);
  if (const auto refusal = PasswordRefusal(password)) {
    throw Failure{Fill(Tr("password refused: {1}; nothing written"), {*refusal})};
  }
  if (const auto refusal = OutputRefusal(options.output_path)) throw Failure{*refusal};
  // An empty string is success here; anything else is the reason to show.
  if (std::string failure = WriteConfigFile(options.output_path, password, options.log_on);
      !failure.empty()) {
    throw Failure{std::move(failure)};
  }
  // Tells the length only, never the password: three characters give "a password of 3 characters".
  // TrCount chooses the form of the noun by the number, {1} then receives it.
  const std::string password_state =
      password.empty() ? std::string(Tr("no password"))
                       : Fill(TrCount("a password of {1} character", "a password of {1} characters",
                                      password.size()),
                              {std::to_string(password.size())});
  std::cout << Fill(Tr("wrote {1}: {2}, message log {3}"),
                    {options.output_path, password_state, options.log_on ? "ON" : "OFF"})
            << '\n';
  return 0;
}

// The status is 0 whenever the file could be read, whatever the report says about the password. A
// file that cannot be opened or read throws Failure before anything is printed.
int CheckConfig(const std::string& path) {
  std::cout << CheckReport(path);
  return 0;
}

// --help comes before --version, and both before the real work, so neither asks for a password nor
// touches a file.
int Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.help) {
    std::cout << Tr(kUsage) << '\n'
              << Tr(kHelp) << '\n'
              << Fill(Tr("With this build's scramble offset ({1}) these cannot be used: {2}"),
                      {std::to_string(deployment::kScrambleOffset), UnusableCharacters()})
              << "\n\n"
              << Tr(kExitStatusHelp);
    return 0;
  }
  if (options.version) {
    std::cout << "velmora2-config " << version::kVersion << '\n';
    return 0;
  }
  return options.check_path ? CheckConfig(*options.check_path) : WriteConfig(options);
}

}  // namespace
}  // namespace velmora

namespace {

// Translation has to start first, since the messages are already translated where they are thrown,
// during parsing too. The type of the exception decides the status: UsageError also prints the
// usage and gives 64, Failure prints only its message and gives 1.
int RunTool(int argc, char** argv) {
  velmora::StartTranslation();
  try {
    return velmora::Run(argc, argv);
  } catch (const velmora::UsageError& error) {
    return velmora::ReportUsageError("velmora2-config", error, velmora::kUsage);
  } catch (const velmora::Failure& error) {
    std::cerr << "velmora2-config: " << error.message << '\n';
    return velmora::kFailure;
  }
}

}  // namespace

// RunTool has finished, with its messages written, before HoldConsoleForTool is entered, so a
// console held open still shows them.
int main(int argc, char** argv) {
  return velmora::HoldConsoleForTool("velmora2-config", RunTool(argc, argv));
}
