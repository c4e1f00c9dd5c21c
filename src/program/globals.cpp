#include "program/globals.h"

namespace velmora {
namespace {

// The globals' storage in one record, so that a reset assigns a fresh one and
// a new global cannot be left out of it.
struct ProgramGlobals {
  TextFile cfg_file;
  Text entry_password;
  bool command_display = false;
  std::int32_t log_counter = 0;
  bool dialog_active = false;
  bool center_text = false;
};

ProgramGlobals globals;

}  // namespace

TextFile& CfgFile = globals.cfg_file;
Text& EntryPassword = globals.entry_password;
bool& CommandDisplay = globals.command_display;
std::int32_t& LogCounter = globals.log_counter;
bool& DialogActive = globals.dialog_active;
bool& CenterText = globals.center_text;

void ResetGlobals() {
  CloseTextFile(globals.cfg_file);
  globals = ProgramGlobals{};
}

}  // namespace velmora
