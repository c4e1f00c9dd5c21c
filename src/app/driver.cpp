#include "app/driver.h"

#include "access/graphics_startup.h"
#include "app/config.h"
#include "menus/main_loop.h"
#include "program/globals.h"
#include "runtime/console.h"
#include "runtime/graph.h"
#include "runtime/program_exit.h"

namespace velmora {
namespace {

void RunDriverSteps() {
  ResetGlobals();
  CheckConfigFile();
  ReadConfig();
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
