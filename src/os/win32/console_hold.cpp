/*
 * Keeps a console window open after a failure until a key is pressed, so that the message can be
 * read. It waits only when this process is alone on the console and both standard input and output
 * are consoles; the exit code is passed through unchanged either way.
 */
#include "os/console_hold.h"

#include <windows.h>

#include <array>
#include <string>

#include "os/wide_text.h"

namespace velmora {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

int HoldConsoleAfterFailure(int code, std::string_view line) {
  if (code == 0 || code == 255) return code;
  // The call returns the number of attached processes, so 1 means that no shell shares the console
  // and it would close with this process.
  std::array<DWORD, 2> processes{};
  if (GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) != 1) {
    return code;
  }
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!IsConsole(input) || !IsConsole(output)) return code;
  const std::wstring text = Widen(line) + L"\r\n";
  DWORD written = 0;
  WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  // Keys typed before the line was there were not an answer to it; Ctrl+C
  // is a key like any other here.
  FlushConsoleInputBuffer(input);
  DWORD mode = 0;
  GetConsoleMode(input, &mode);
  SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                   ENABLE_ECHO_INPUT));
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0) break;
    // Key releases, mouse and window events are read and dropped; a failed read ends the wait too.
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0) break;
  }
  SetConsoleMode(input, mode);
  return code;
}

}  // namespace velmora
