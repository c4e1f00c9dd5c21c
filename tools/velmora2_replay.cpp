// velmora2-replay: runs the program on the scripted host, without a display and
// on a virtual clock, so that a session repeats exactly: console transcript on
// stdout, screenshots as PNG files.

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "build_texts.h"
#include "command_line.h"
#include "gfx/png_writer.h"
#include "gfx/screen_text.h"
#include "hosts/scripted/scripted_host.h"
#include "os/safe_file.h"
#include "os/tool_io.h"
#include "runtime/embedding.h"
#include "runtime/host.h"
#include "runtime/session_journal.h"
#include "translation/translation.h"
#include "version.h"

namespace velmora {
namespace {

// Run returns these in place of the program's own status. kHelp states 65, 66 and 73 in its text,
// so a changed value must be changed there too.
constexpr int kScriptEnded = 65;
constexpr int kCannotRead = 66;
constexpr int kInternalError = 70;
constexpr int kCannotWrite = 73;

// Kept untranslated, because constants are set before StartTranslation runs in RunTool. Run passes
// the text through Tr when it prints it.
constexpr const char* kUsage = TrLater(
    "Usage: velmora2-replay [--dir DIR] [--start \"YYYY-MM-DD HH:MM:SS\"] [--script FILE]\n"
    "                       [--out DIR] [--no-display] [--build-texts]\n"
    "                       [--password-stdin] [--]\n"
    "                       [SCRIPT WORD...]\n"
    "       velmora2-replay --help | --version\n");

constexpr const char* kHelp = TrLater(
    "Runs Velmora II without a display on a virtual clock that only advances\n"
    "while the program waits, so a run repeats exactly. The program's console\n"
    "output goes to standard output; the exit status is the program's.\n"
    "\n"
    "  --dir DIR         working directory of the program (velmora2.cfg, ZAZNAMY)\n"
    "  --start TIME      start of the clock, \"YYYY-MM-DD HH:MM:SS[.mmm]\", years\n"
    "                    1980-2099 (default: the script's \"# start:\" comment,\n"
    "                    else \"2002-03-05 09:05:07\")\n"
    "  --script FILE     key script, \"-\" for standard input; script words given\n"
    "                    as arguments follow it\n"
    "  --out DIR         where the PNG files go (default .; made when missing)\n"
    "  --no-display      the display cannot be opened\n"
    "  --build-texts     the About box names this build's compiler and graphics\n"
    "                    library, as the window does (else fixed texts)\n"
    "  --password-stdin  the characters a recorded script's \"secret\" words stand\n"
    "                    for, typed into the password field, from standard input\n"
    "                    (a line for each attempt)\n"
    "  --help            this text\n"
    "  --version         the version\n"
    "\n"
    "Script words, separated by blanks or line ends:\n"
    "  KEY          a key: a printable character (a A 7 + -), Space, Enter, Esc,\n"
    "               Backspace, Tab, Shift+Tab, F1..F12 (also with Shift+, Ctrl+,\n"
    "               Alt+), Up Down Left Right Home End PgUp PgDn Ins Del (also\n"
    "               with Ctrl+), Ctrl+A..Ctrl+Z, Alt+A..Alt+Z, Alt+0..Alt+9;\n"
    "               names are case-sensitive\n"
    "  type:TEXT    the characters of TEXT as keys, one by one\n"
    "  wait:MS      the next step comes MS milliseconds of program time later\n"
    "  shot:NAME    OUT/NAME.png of the screen once the program idles waiting for\n"
    "               a key; NAME of letters, digits, '.', '_', '-', not \"final\"\n"
    "  text:NAME    OUT/NAME.txt, the screen's text (UTF-8, a line per text row),\n"
    "               taken when a shot would be; NAME as for shot:\n"
    "  Break        a Ctrl-Break\n"
    "  stroke:CC:SS a key by its character and scan code (hex), for one without\n"
    "               a name\n"
    "  secret       a key typed into the password field (see --password-stdin)\n"
    "  # ...        a comment up to the line end\n"
    "Keys are taken as soon as the program looks for one. OUT/final.png gets the\n"
    "last frame shown, when there was one. A session recorded in the window\n"
    "(Ctrl+Alt+R) is such a script: its comments give its start and the layout\n"
    "it was recorded with, which the replay checks.\n"
    "\n"
    "Example: two seconds after the start, open the Information submenu, leave\n"
    "it and end the program; shots/start.png, shots/info.png, shots/final.png:\n"
    "  velmora2-replay --dir demo --out shots \\\n"
    "      wait:2000 shot:start i shot:info Esc F10 a\n"
    "\n"
    "Exit status: the program's; 64 usage error or bad script, 65 the script\n"
    "ended while the program waits for a key (shots taken so far are written),\n"
    "66 a script or directory cannot be read, 73 a PNG or text cannot be written.\n"
    "A warning on standard error tells of keys left over when the program ends.\n");

// An empty dir leaves the current directory alone. An unset start lets Run fall back to the
// script's own start note and then to a fixed time. script_path and script_words can both be
// given: ReadScript puts the words after the file.
struct Options {
  bool help = false;
  bool version = false;
  std::string dir;
  std::optional<LocalTime> start;
  std::optional<std::string> script_path;
  std::vector<std::string> script_words;
  std::string out_dir = ".";
  bool no_display = false;
  bool build_texts = false;
  bool password_stdin = false;
};

// Thrown for errors that are not the command line's fault. It has no std::exception base, so
// RunTool needs a catch clause of its own for it; exit_code becomes the status of the tool.
struct Failure {
  int exit_code;
  std::string message;
};

// Reads exactly the given number of digits. The caller must have checked that start + digits lies
// within text, as nothing here does. The end == last test refuses "1x", where from_chars stops
// early, and number >= 0 refuses "-5", which from_chars accepts for an int.
bool TakeNumber(std::string_view text, std::size_t start, std::size_t digits, int& number) {
  const char* first = text.data() + start;
  const char* last = first + digits;
  const auto [end, error] = std::from_chars(first, last, number);
  return error == std::errc() && end == last && number >= 0;
}

LocalTime ParseStart(std::string_view text) {
  LocalTime time;
  // The length is tested before any character is looked at, so index 19 is read only in a text of
  // 23 characters and the other positions only in one of 19 or 23.
  const bool with_ms = text.size() == 23 && text[19] == '.';
  const bool shaped = (text.size() == 19 || with_ms) && text[4] == '-' && text[7] == '-' &&
                      text[10] == ' ' && text[13] == ':' && text[16] == ':';
  // shaped comes first so that the fixed offsets below are within the text. "2002-03-05
  // 09:05:07.250" gives 2002 from offset 0, 3 from 5, 5 from 8, 9 from 11, 5 from 14, 7 from 17
  // and 250 from 20.
  if (!shaped || (with_ms && !TakeNumber(text, 20, 3, time.millisecond)) ||
      !TakeNumber(text, 0, 4, time.year) || !TakeNumber(text, 5, 2, time.month) ||
      !TakeNumber(text, 8, 2, time.day) || !TakeNumber(text, 11, 2, time.hour) ||
      !TakeNumber(text, 14, 2, time.minute) || !TakeNumber(text, 17, 2, time.second)) {
    throw UsageError{Tr("--start takes \"YYYY-MM-DD HH:MM:SS\" or \"YYYY-MM-DD HH:MM:SS.mmm\"")};
  }
  namespace chrono = std::chrono;
  // Building the date checks nothing; date.ok() below refuses month 13 or 30 February.
  const chrono::year_month_day date{chrono::year(time.year),
                                    chrono::month(static_cast<unsigned>(time.month)),
                                    chrono::day(static_cast<unsigned>(time.day))};
  // Only upper limits are needed for the time of day, since TakeNumber has already refused
  // negative numbers.
  if (!date.ok() || time.hour > 23 || time.minute > 59 || time.second > 59) {
    throw UsageError{Fill(Tr("--start: no such time: {1}"), {text})};
  }
  // The range the DOS clock can hold.
  if (time.year < 1980 || time.year > 2099) throw UsageError{Tr("--start: years 1980-2099 only")};
  // Sunday counts as 0, so 2002-03-05, a Tuesday, gives 2. The conversion to sys_days needs a
  // valid date, which the check above ensures.
  time.day_of_week = static_cast<int>(chrono::weekday(chrono::sys_days(date)).c_encoding());
  return time;
}

// Goes through all arguments before Run acts on any of them, so an unknown option beside --help is
// still a usage error. When an option is repeated, the last value wins.
Options ParseOptions(int argc, char** argv) {
  Options options;
  std::string value;
  bool words_only = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view arg = argv[index];
    // A lone "-" is the minus key.
    if (words_only || !arg.starts_with("--")) {
      options.script_words.emplace_back(arg);
    } else if (arg == "--") {
      // From here on even a word that begins with "--" goes to the script.
      words_only = true;
    } else if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--no-display") {
      options.no_display = true;
    } else if (arg == "--build-texts") {
      options.build_texts = true;
    } else if (arg == "--password-stdin") {
      options.password_stdin = true;
    } else if (TakeValue("--dir", argc, argv, index, value)) {
      options.dir = value;
    } else if (TakeValue("--start", argc, argv, index, value)) {
      options.start = ParseStart(value);
    } else if (TakeValue("--script", argc, argv, index, value)) {
      options.script_path = value;
    } else if (TakeValue("--out", argc, argv, index, value)) {
      options.out_dir = value;
    } else {
      throw UsageError{Fill(Tr("unknown option {1}"), {arg})};
    }
  }
  // The checks on combined options wait until the loop is over, so the order of the arguments does
  // not matter.
  if (options.out_dir.empty()) throw UsageError{Tr("--out needs a directory")};
  // ReadScript would take standard input to its end and leave nothing for ReadTypedSecrets.
  if (options.password_stdin && options.script_path == "-") {
    throw UsageError{Tr("--password-stdin and --script - both want standard input")};
  }
  return options;
}

// Gives the script as one text, file first and argument words after it; with neither it is empty.
// ParseSteps uses the same text for the steps and for the notes, so an argument such as "# layout:
// log" counts as a note too.
std::string ReadScript(const Options& options) {
  std::string script;
  if (options.script_path) {
    if (*options.script_path == "-") {
      script.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
      // Binary mode keeps the bytes as they are, so a line may still end in a carriage return;
      // ReadScriptNotes strips it.
      std::ifstream file(*options.script_path, std::ios::binary);
      if (!file) {
        throw Failure{kCannotRead, Fill(Tr("cannot read {1}: {2}"),
                                        {*options.script_path, std::strerror(errno)})};
      }
      script.assign(std::istreambuf_iterator<char>(file), {});
    }
    // Without this, a file lacking a final line end would run into the first argument: "wait:20"
    // and "a" would become "wait:20a", and a closing comment would swallow the argument.
    script += '\n';
  }
  // One word a line, so that a "#" in an argument comments out only that one.
  for (const std::string& word : options.script_words) script += word + '\n';
  return script;
}

// Compares with ASCII ranges, so the answer does not depend on the locale. Slash, backslash and
// colon are refused, which keeps a name from leading out of the output directory.
bool IsFileNameCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
         c == '_' || c == '-';
}

// Shot and text names become file names in the output directory: no paths,
// no hidden names, no overwriting another shot, text or the final frame.
void CheckShotNames(const std::vector<ScriptStep>& steps) {
  std::set<std::string> names;
  for (const ScriptStep& step : steps) {
    const bool text = step.kind == ScriptStep::Kind::kText;
    if (step.kind != ScriptStep::Kind::kShot && !text) continue;
    const std::string& name = step.name;
    // Relies on the name not being empty, since front() has no meaning for an empty string.
    bool plain = name.front() != '.';
    for (const char c : name) plain = plain && IsFileNameCharacter(c);
    if (!plain) {
      throw UsageError{
          Fill(Tr("bad shot name \"{1}\": letters, digits, '.', '_' and '-' only, not first '.'"),
               {name})};
    }
    // Only the picture name is reserved: WriteImages adds final.png itself but no final.txt, so
    // text:final is allowed.
    if (name == "final" && !text) {
      throw UsageError{Tr("shot name \"final\" is kept for the final frame")};
    }
    // The extension is part of the entry, so shot:a and text:a go together as a.png and a.txt,
    // while a second shot:a is refused.
    if (!names.insert(name + (text ? ".txt" : ".png")).second)
      throw UsageError{Fill(Tr("shot name \"{1}\" used twice"), {name})};
  }
}

// The characters typed into the password field, one line per attempt.
std::string ReadTypedSecrets() {
  // Lines are joined without a separator: "abc" and "12" give "abc12", five characters for five
  // secret steps. Line ends are never counted as typed characters.
  std::string typed;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    typed += line;
  }
  return typed;
}

// What a recorded script says of itself in its comments: its start, and
// notes on the screen its directory must give ("# layout: log").
struct ScriptNotes {
  std::optional<LocalTime> start;
  std::vector<std::pair<std::string, std::string>> notes;
};

// Looks only at lines that begin with "# " and contain ": "; keys other than start, layout and
// password are passed over. If there are several start lines, the last one counts.
ScriptNotes ReadScriptNotes(std::string_view script) {
  ScriptNotes found;
  while (!script.empty()) {
    // A last line without a line end makes find return npos, which min turns into the rest of the
    // text. The second min stops remove_prefix from going past the end. Each turn removes at least
    // one character, so the loop ends.
    const std::size_t end = std::min(script.find('\n'), script.size());
    std::string_view line = script.substr(0, end);
    script.remove_prefix(std::min(end + 1, script.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.starts_with("# ")) continue;
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) continue;
    // In "# start: 2002-03-05 09:05:07" the colon is at 7, so the key is the 5 characters from 2
    // and the value begins at 9. The search wants a blank after the colon, so those in the time do
    // not count. As the line begins with "# ", colon is at least 2 and the subtraction cannot
    // wrap.
    const std::string_view key = line.substr(2, colon - 2);
    const std::string_view value = line.substr(colon + 2);
    if (key == "start") {
      // A malformed start in the script is a usage error even when --start is given, because the
      // notes are read before Run chooses between the two.
      found.start = ParseStart(value);
    } else if (key == "layout" || key == "password") {
      found.notes.emplace_back(key, value);
    }
  }
  return found;
}

struct Script {
  std::vector<ScriptStep> steps;
  ScriptNotes notes;
};

// Everything that can be wrong with the script itself is found before standard input is read for
// the password characters, so a bad script fails without waiting for typing.
Script ParseSteps(const Options& options) {
  Script script;
  const std::string text = ReadScript(options);
  // Turned into a UsageError because RunTool would otherwise report a bad script as an internal
  // error.
  try {
    script.steps = ParseScript(text);
  } catch (const std::invalid_argument& error) {
    throw UsageError{error.what()};
  }
  CheckShotNames(script.steps);
  script.notes = ReadScriptNotes(text);
  // A script without secret steps leaves standard input unread, even with --password-stdin.
  if (const int secrets = SecretCount(script.steps); secrets > 0) {
    if (!options.password_stdin) {
      throw UsageError{Fill(Tr("the script holds {1} keys typed into the password field; give "
                               "them with --password-stdin"),
                            {std::to_string(secrets)})};
    }
    // The steps are completed in place, before Run moves them into the host.
    if (!FillSecrets(script.steps, ReadTypedSecrets())) {
      throw UsageError{Fill(Tr("--password-stdin: {1} characters of letters and digits wanted"),
                            {std::to_string(secrets)})};
    }
  }
  return script;
}

// One line for each note the replayed program contradicts: it did not show
// what was recorded (another velmora2.cfg).
void CheckNotes(const ScriptNotes& notes) {
  for (const auto& [key, value] : notes.notes) {
    for (const auto& [noted_key, noted] : Journal().notes) {
      // A recorded key that the Journal lacks gives no warning; only a different value under the
      // same key does.
      if (noted_key != key || noted == value) continue;
      std::cerr << "velmora2-replay: "
                << Fill(Tr("warning: recorded with {1} {2}, but the replay has {3}"),
                        {key, value, noted})
                << '\n';
    }
  }
}

// The path is made absolute here, so Run must call this before it enters --dir. With "--dir demo
// --out shots" the pictures then go to shots beside demo, not inside it. A directory that already
// exists is no error.
std::filesystem::path PrepareOutDir(const std::string& out_dir) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(out_dir, error);
  if (!error) std::filesystem::create_directories(path, error);
  if (error)
    throw Failure{kCannotWrite, Fill(Tr("cannot make {1}: {2}"), {out_dir, error.message()})};
  return path;
}

// False when a file could not be written; the others are still tried.
bool WriteImages(const ScriptedHost& host, const std::filesystem::path& out_dir) {
  bool all_written = true;
  const auto write = [&](const std::string& name, const Framebuffer& frame) {
    const std::string path = (out_dir / (name + ".png")).string();
    // WriteFileSafely returns an empty string on success and otherwise the reason.
    if (const std::string reason = WriteFileSafely(path, FramePng(frame)); !reason.empty()) {
      std::cerr << "velmora2-replay: " << reason << '\n';
      all_written = false;
    }
  };
  const auto write_text = [&](const std::string& name, const Framebuffer& frame) {
    const std::filesystem::path path = out_dir / (name + ".txt");
    const std::string text = PlainText(ReadScreenText(frame));
    // The span only points at the bytes of text, which must therefore live until the call is over.
    const std::string why = WriteFileSafely(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!why.empty()) {
      std::cerr << "velmora2-replay: " << Fill(Tr("cannot write {1}: {2}"), {path.string(), why})
                << '\n';
      all_written = false;
    }
  };
  for (const CapturedFrame& shot : host.Shots()) {
    if (shot.text) {
      write_text(shot.name, shot.frame);
    } else {
      write(shot.name, shot.frame);
    }
  }
  // When nothing was ever shown there is no last frame to write, and final.png is left out.
  if (host.PresentCount() > 0) write("final", host.LastFrame());
  return all_written;
}

// Strokes handed to the program that it never read: a 0 and a scan code are one.
int UnreadStrokes() {
  // Counts the bytes still in the queue by key: 0, 59, 97 are two strokes, the pair 0 and 59 and
  // the single 97. A 0 at the very end has no partner and counts as one.
  const auto& queue = Platform().keyboard.queue;
  int strokes = 0;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (queue[i] == 0 && i + 1 < queue.size()) ++i;
    ++strokes;
  }
  return strokes;
}

// The order matters: the script is read and the output path fixed while the old working directory
// is still current, and all results are written after the program has ended.
int Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.help) {
    std::cout << Tr(kUsage) << '\n' << Tr(kHelp);
    return 0;
  }
  if (options.version) {
    std::cout << "velmora2-replay " << version::kVersion << '\n';
    return 0;
  }
  Script script = ParseSteps(options);
  // The command line comes before the script's note, and that before the fixed time. The 2 after
  // the date in the default is the day of the week, which ParseStart would otherwise work out;
  // change it along with the date.
  const LocalTime start =
      options.start.value_or(script.notes.start.value_or(LocalTime{2002, 3, 5, 2, 9, 5, 7, 0}));
  // Only the steps are moved out; script.notes is still needed by CheckNotes.
  ScriptedHost host(start, std::move(script.steps));
  host.SetDisplayAvailable(!options.no_display);
  if (options.build_texts) host.SetBuildInfo({build_texts::kCompiler, build_texts::kLibrary});
  const std::filesystem::path out_dir = PrepareOutDir(options.out_dir);
  if (!options.dir.empty()) {
    std::error_code error;
    std::filesystem::current_path(options.dir, error);
    if (error)
      throw Failure{kCannotRead, Fill(Tr("cannot enter {1}: {2}"), {options.dir, error.message()})};
  }

  int exit_code = 0;
  bool script_ended = false;
  {
    // Declared after host and in a block of its own, so the attachment ends before the results are
    // written and before host is destroyed.
    const HostAttachment attachment(host);
    try {
      exit_code = RunProgram();
    } catch (const ScriptExhausted&) {
      script_ended = true;
    }
  }
  // Set before the transcript goes out, so that its bytes are not changed by line end conversion.
  // The flush puts it ahead of the warnings below.
  UseBinaryStdout();
  std::cout << host.Transcript() << std::flush;
  CheckNotes(script.notes);
  for (const std::string& problem : host.Problems()) std::cerr << problem << '\n';
  // Comes before the test of script_ended so that an unfinished run leaves its pictures too. In
  // that case 65 is returned even if a file could not be written.
  const bool images_written = WriteImages(host, out_dir);
  if (script_ended) {
    std::cerr << "velmora2-replay: "
              << Tr("the script ended while the program waits for a key; add keys that end the "
                    "program")
              << '\n';
    return kScriptEnded;
  }
  // Adds the keys still with the host to those handed over but not read. The warning does not
  // change the exit status.
  if (const int left = host.KeysLeft() + UnreadStrokes(); left > 0) {
    std::cerr << "velmora2-replay: "
              << Fill(TrCount("warning: the program ended with {1} key of the script left over",
                              "warning: the program ended with {1} keys of the script left over",
                              static_cast<unsigned long>(left)),
                      {std::to_string(left)})
              << '\n';
  }
  // A file that could not be written hides the program's own status, even one that is not 0.
  return images_written ? exit_code : kCannotWrite;
}

}  // namespace
}  // namespace velmora

namespace {

// Translation starts first because the messages made in Run already go through Tr. Each kind of
// exception caught here becomes a message and an exit status.
int RunTool(int argc, char** argv) {
  velmora::StartTranslation();
  try {
    return velmora::Run(argc, argv);
  } catch (const velmora::UsageError& error) {
    return velmora::ReportUsageError("velmora2-replay", error, velmora::kUsage);
  } catch (const velmora::Failure& failure) {
    std::cerr << "velmora2-replay: " << failure.message << '\n';
    return failure.exit_code;
  } catch (const std::exception& error) {
    std::cerr << "velmora2-replay: " << error.what() << '\n';
    return velmora::kInternalError;
  }
}

}  // namespace

// RunTool is an argument of the call, so the whole replay is over before HoldConsoleForTool
// begins.
int main(int argc, char** argv) {
  return velmora::HoldConsoleForTool("velmora2-replay", RunTool(argc, argv));
}
