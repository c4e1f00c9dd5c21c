/*
 * Ends the program by throwing ProgramExit, which unwinds to RunFromStart and becomes its return
 * value.
 */
#include "runtime/program_exit.h"

#include <cstdio>

#include "runtime/console.h"
#include "runtime/embedding.h"
#include "runtime/host.h"
#include "runtime/session_journal.h"

namespace velmora {

void ExitProgram(int code) {
  throw ProgramExit{code};
}

int RunFromStart(void (*program)()) {
  // The reset comes first, as it also replaces the journal that StartJournal fills.
  ResetPlatform();
  StartJournal();
  struct GraphicsCloser {
    ~GraphicsCloser() { ReleaseGraph(); }
  } const closer;
  try {
    program();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

void RunTimeFailure(int code, FailureSite site) {
  char line[64];
  // Code 203 at kAllocBlock gives "Runtime error 203 at 0003:0000."
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:0000.\n", code & 0xFFFF,
                static_cast<unsigned>(site));
  ActiveHost().ConsoleWrite(line);
  ExitProgram(code);
}

}  // namespace velmora
