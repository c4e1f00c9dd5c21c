#include "app/driver.h"

#include "access/graphics_startup.h"
#include "app/config.h"
#include "app/globals.h"
#include "menus/main_loop.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"

namespace velmora {
namespace {

struct GraphicsCloser {
  ~GraphicsCloser() { ReleaseGraph(); }
};

void RunDriverSteps() {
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
  ResetGlobals();
  ResetKeyboard();
  ResetGraph();
  const GraphicsCloser closer;
  try {
    RunDriverSteps();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

}  // namespace velmora
