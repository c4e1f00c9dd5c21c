/*
 * Console helpers for a tool: they test whether standard input is a console, read a line without
 * echo and make stdout binary.
 */
#include "os/tool_io.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

namespace velmora {
namespace {

HANDLE StdinHandle() {
  return GetStdHandle(STD_INPUT_HANDLE);
}

// Shared with the Ctrl+C handler, so it must be filled before the handler is registered.
DWORD saved_mode = 0;

// Ctrl+C while echo is off must not leave the console silent; the default
// handler then ends the tool.
BOOL WINAPI RestoreConsole(DWORD) {
  SetConsoleMode(StdinHandle(), saved_mode);
  return FALSE;
}

}  // namespace

bool StdinIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(StdinHandle(), &mode) != 0;
}

// Returns nullopt when stdin is no console or the input has ended; a bare Enter gives an empty
// string.
std::optional<std::string> ReadHiddenLine(const char* prompt) {
  std::cerr << prompt << std::flush;
  if (GetConsoleMode(StdinHandle(), &saved_mode) == 0) return std::nullopt;
  SetConsoleCtrlHandler(RestoreConsole, TRUE);
  std::optional<std::string> line;
  if (SetConsoleMode(StdinHandle(), saved_mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0) {
    std::string text;
    if (std::getline(std::cin, text)) line = text;
    SetConsoleMode(StdinHandle(), saved_mode);
    // The user's Enter was not echoed either.
    std::cerr << '\n';
  }
  SetConsoleCtrlHandler(RestoreConsole, FALSE);
  return line;
}

void UseBinaryStdout() {
  // Text already buffered must leave under the old mode.
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace velmora
