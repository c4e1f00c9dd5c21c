/*
 * Answers the two information arguments by returning the text to the caller, without printing or
 * ending the program itself.
 */
#include "app/usage.h"

#include <string_view>

#include "version.h"

namespace velmora {
namespace {

// The exit codes repeat what other code does: 0 after three wrong passwords comes from
// AskEntryPassword, 1 from CheckConfigFile, and ExitNotice words 1, 2 and 203. A change there has
// to be made here too.
constexpr std::string_view kHelp =
    "Usage: velmora2\n"
    "       velmora2 --help | --version\n"
    "Shell of a small information base, in a 640 x 480 window. It takes no other\n"
    "arguments (any other is ignored) and reads no environment variables.\n"
    "\n"
    "Files, in the current directory:\n"
    "  velmora2.cfg  line 1: the entry password in stored form, empty for none;\n"
    "                line 2: TRUE shows the message log, anything else the record\n"
    "                listing; CR LF line ends (velmora2-config writes it)\n"
    "  ZAZNAMY/      the records the listing shows\n"
    "\n"
    "Keys of the window, never seen by the program:\n"
    "  Alt+Enter     fullscreen on and off\n"
    "  Print Screen  the screen as a PNG into \"Velmora II\" in the pictures folder;\n"
    "                Ctrl+Print Screen where the desktop keeps Print Screen\n"
    "\n"
    "Exit status: 0 normal end (also after three wrong passwords), 1 velmora2.cfg\n"
    "missing, 2 no display, 255 break (Ctrl+Break, Ctrl+C, closing the window),\n"
    "203 out of memory, else the system's error number from reading velmora2.cfg.\n"
    "\n"
    "Manual: man velmora2 (on Windows: README.txt beside velmora2.exe).\n";

}  // namespace

std::optional<std::string> InfoArgumentText(int argc, const char* const* argv) {
  // The null test comes first because a string_view must not be built from a null pointer.
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view argument = argv[1];
  // Looks at the first argument only and matches it whole, so "--helpme", or "--help" in second
  // place, gives nullopt.
  if (argument == "--help") return std::string(kHelp);
  if (argument == "--version") return std::string("velmora2 ") + version::kVersion + '\n';
  return std::nullopt;
}

}  // namespace velmora
