#pragma once

#include <cstdint>

#include "platform/text.h"

namespace velmora {

inline constexpr const char* kConfigFileName = "velmora2.cfg";

// Writes the banner and the file check line, opens CfgFile, ends the program
// with exit code 1 when it cannot be opened, sets LogCounter to 0.
void CheckConfigFile();

// Reads the password (line 1) and the display setting (line 2) from CfgFile
// with their progress lines and pauses.
void ReadConfig();

// The password as line 1 stores it, and back. Descramble returns false (and
// leaves the characters from the first bad one on unchanged) when a stored
// character is not a letter or digit.
Text ScramblePassword(const Text& password);
bool DescramblePassword(Text& stored);

}  // namespace velmora
