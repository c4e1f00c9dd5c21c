#pragma once

#include "text/text.h"

namespace velmora {

// Enters graphics mode (or ends the program with exit code 2), draws the
// workspace, logs the start-up lines, runs the password gate when a password
// is set, logs the entry date and closes CfgFile.
void StartGraphics();

// "Vstup do programu: D.M.YYYY (Weekday)" for a date and day of week (0 Sunday).
Text EntryDateLine(int year, int month, int day, int day_of_week);

}  // namespace velmora
