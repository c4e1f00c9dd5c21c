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

DWORD saved_mode = 0;

// Ctrl+C while echo is off must not leave the console silent; the default
// handler then ends the tool.
BOOL WINAPI RestoreConsole(DWORD) {
  SetConsoleMode(StdinHandle(), saved_mode);
  return FALSE;
}

std::string LastErrorText() {
  wchar_t* message = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  for (const wchar_t* c = message; c != nullptr && *c != L'\0' && *c != L'\r'; ++c) {
    text.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
  }
  LocalFree(message);
  return text;
}

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size() + 1, L'\0');
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(size > 0 ? static_cast<std::size_t>(size - 1) : 0);
  return wide;
}

}  // namespace

bool StdinIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(StdinHandle(), &mode) != 0;
}

std::optional<std::string> ReadHiddenLine(const char* prompt) {
  std::cerr << prompt << std::flush;
  if (GetConsoleMode(StdinHandle(), &saved_mode) == 0) return std::nullopt;
  SetConsoleCtrlHandler(RestoreConsole, TRUE);
  std::optional<std::string> line;
  if (SetConsoleMode(StdinHandle(), saved_mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0) {
    std::string text;
    if (std::getline(std::cin, text)) line = text;
    SetConsoleMode(StdinHandle(), saved_mode);
    std::cerr << '\n';
  }
  SetConsoleCtrlHandler(RestoreConsole, FALSE);
  return line;
}

std::optional<std::string> WriteSecretFile(const std::string& path, const std::string& bytes) {
  const std::wstring target = Wide(path);
  const std::wstring temporary = target + L".partial";
  const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "cannot create " + path + ": " + LastErrorText();
  DWORD written = 0;
  bool done = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size() && FlushFileBuffers(file);
  std::string error = done ? "" : LastErrorText();
  CloseHandle(file);
  if (done && MoveFileExW(temporary.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    done = false;
    error = LastErrorText();
  }
  if (done) return std::nullopt;
  DeleteFileW(temporary.c_str());
  return "cannot write " + path + ": " + error;
}

void UseBinaryStdout() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace velmora
