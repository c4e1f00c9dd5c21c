#include "app/driver.h"

#include "access/graphics_startup.h"
#include "app/config.h"
#include "menus/main_loop.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/program_exit.h"
#include "program/globals.h"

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
