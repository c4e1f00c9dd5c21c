#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "program/password.h"
#include "text/text.h"

namespace velmora {

// velmora2.cfg: a DOS text file of two lines, each ended by CR LF. Line 1 is
// the entry password in stored form (empty for none), at most
// kPasswordCapacity characters that can be typed; line 2 is kLogOnSetting to
// show the message log, anything else (kLogOffSetting when written by us)
// shows the record listing.
inline constexpr const char* kConfigFileName = "velmora2.cfg";
inline constexpr std::string_view kConfigLineEnd = "\r\n";
inline constexpr std::string_view kLogOnSetting = "TRUE";
inline constexpr std::string_view kLogOffSetting = "FALSE";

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

// True when `code`'s stored form is a letter or digit, so that the program
// reads it back; with a positive offset "9", "Z" and "z" are not.
bool StoresAsAlphanumeric(std::uint8_t code);

// Why the program rejects line 1 as read (the console says only "CHYBA
// !!!"), in plain words beginning "line 1"; empty when it takes the line.
// The usual causes by name: an editor's LF line ends or byte order mark, a
// blank; the password's characters are never shown.
std::string PasswordLineFault(const Text& line);

// Whether line 2 turns the message log on.
bool IsLogOnSetting(const Text& line);

// The whole file for a password (as typed) and the log setting.
std::string ConfigFileBytes(const Text& password, bool log_on);

}  // namespace velmora
