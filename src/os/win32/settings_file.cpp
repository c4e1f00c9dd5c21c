/*
 * Reads a whole file of limited size into a string, or returns nullopt with a reason for the
 * caller. The size is checked twice, first as the system reports it and then by the bytes that
 * arrive, since the file may grow in between.
 */
#include "os/settings_file.h"

#include <windows.h>

namespace velmora {
namespace {

// Gives back nullopt so that a caller can refuse in one statement; `why` may be null.
std::nullopt_t Refuse(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return std::nullopt;
}

std::string Shown(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

}  // namespace

std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path,
                                            std::size_t limit_bytes, std::string* why) {
  const std::string name = Shown(path);
  // A directory does not open without FILE_FLAG_BACKUP_SEMANTICS.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Refuse(why, "cannot read " + name);
  std::optional<std::string> text;
  LARGE_INTEGER size{};
  // The refusals below ignore the returned nullopt: `text` is still empty, and control must reach
  // CloseHandle.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    Refuse(why, name + " is not a regular file");
  } else if (GetFileSizeEx(file, &size) == 0 || size.QuadPart < 0 ||
             static_cast<unsigned long long>(size.QuadPart) > limit_bytes) {
    Refuse(why, name + " is larger than " + std::to_string(limit_bytes) + " bytes");
  } else {
    // One byte more than allowed tells a file that grew since.
    std::string bytes(limit_bytes + 1, '\0');
    std::size_t filled = 0;
    DWORD got = 0;
    // One call may deliver less than asked, so reading goes on until the buffer is full or a call
    // brings nothing. With a limit of 100, a count of 101 means too large, while 100 is accepted.
    while (filled < bytes.size() &&
           ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &got,
                    nullptr) != 0 &&
           got > 0) {
      filled += got;
    }
    if (filled > limit_bytes) {
      Refuse(why, name + " is larger than " + std::to_string(limit_bytes) + " bytes");
    } else {
      bytes.resize(filled);
      text = std::move(bytes);
    }
  }
  CloseHandle(file);
  return text;
}

}  // namespace velmora
