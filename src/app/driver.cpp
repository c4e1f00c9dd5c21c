/*
 * Runs the program as one fixed sequence, which RunProgram hands to RunFromStart. The globals are
 * reset before the configuration fills them, and the configuration is read before StartGraphics,
 * which needs the password and closes CfgFile.
 */
#include "app/driver.h"

#include "access/graphics_startup.h"
#include "app/config.h"
#include "menus/main_loop.h"
#include "program/globals.h"
#include "runtime/console.h"
#include "runtime/graph.h"
#include "runtime/program_exit.h"
#include "runtime/session_journal.h"

namespace velmora {
namespace {

// For a recorded session's replay to check its directory against.
void NoteLayout() {
  JournalNote("layout", CommandDisplay ? "log" : "listing");
  JournalNote("password", EntryPassword.Empty() ? "none" : "set");
}

void RunDriverSteps() {
  ResetGlobals();
  CheckConfigFile();
  ReadConfig();
  // Placed after ReadConfig, which sets both values noted.
  NoteLayout();
  StartGraphics();
  DialogActive = false;
  CenterText = false;
  RunMainMenu();
  CloseGraph();
  ConsoleWriteLine();
  ConsoleWrite("Konec ...");
  ConsoleWriteLine();
  ExitProgram(0);
}

}  // namespace

int RunProgram() {
  return RunFromStart(RunDriverSteps);
}

}  // namespace velmora
