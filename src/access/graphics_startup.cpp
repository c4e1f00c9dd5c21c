/*
 * Takes the program into graphics, draws the workspace, holds the user at the password prompt if
 * one is set, and logs the entry date. CommandDisplay and EntryPassword must hold their configured
 * values before StartGraphics runs.
 */
#include "access/graphics_startup.h"

#include <array>

#include "access/password_gate.h"
#include "program/globals.h"
#include "runtime/console.h"
#include "runtime/graph.h"
#include "runtime/program_exit.h"
#include "runtime/text_file.h"
#include "runtime/timing.h"
#include "screen/message_log.h"
#include "screen/primitives.h"
#include "screen/workspace.h"

namespace velmora {
namespace {

// Indexed by day of week, with 0 for Sunday.
constexpr std::array<const char*, 7> kWeekdayNames = {"Nedele",  "Pondeli", "Utery", "Streda",
                                                      "Ctvrtek", "Patek",   "Sobota"};

}  // namespace

Text EntryDateLine(int year, int month, int day, int day_of_week) {
  // The remainder keeps a non-negative index within the table: 2 gives Utery, 7 wraps to Nedele.
  return Text("Vstup do programu: ") + NumberText(day) + "." + NumberText(month) + "." +
         NumberText(year) + " (" + kWeekdayNames[day_of_week % 7] + ")";
}

void StartGraphics() {
  InitGraph(kVgaDriver, kVgaHighMode, " ");
  // Without graphics there is no log to write to, so the error goes to the console.
  if (GraphResult() != grOk) {
    ConsoleWrite("CHYBA: Nelze aktivovat graficky mod !");
    ConsoleWriteLine();
    ExitProgram(2);
  }
  DrawWorkspace();
  if (CommandDisplay) LogMessage("Zobrazovani prikazu aktivni");
  if (!EntryPassword.Empty()) {
    LogMessage("Heslo aktivni");
    AskEntryPassword();
    LogMessage("Heslo zadano a prijmuto");
  } else {
    LogMessage("Heslo neaktivni");
  }
  const DosDate date = GetDate();
  LogMessage(EntryDateLine(date.year, date.month, date.day, date.day_of_week));
  CloseTextFile(CfgFile);
}

}  // namespace velmora
