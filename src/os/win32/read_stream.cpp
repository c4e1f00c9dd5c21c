/*
 * Opens a disk file for binary reading through the Win32 API and hands it out as a C stream, with
 * failures told the way fopen tells them: nullptr and errno. Ownership passes from the handle to
 * the descriptor and then to the stream, so each failing step closes just the latest owner.
 */
#include "os/read_stream.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

namespace velmora {
namespace {

// Errors without a case of their own, a sharing violation among them, come out as EACCES.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EACCES;
  }
}

}  // namespace

std::FILE* OpenReadStream(const std::filesystem::path& path) {
  // By the wide name, as the listing gave it; a directory does not open
  // without FILE_FLAG_BACKUP_SEMANTICS, and a device is refused below.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return nullptr;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    errno = EACCES;
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(file);
    errno = EMFILE;
    return nullptr;
  }
  std::FILE* const stream = _fdopen(descriptor, "rb");
  if (stream == nullptr) {
    // The descriptor owns the handle by now, so _close releases both; errno is kept aside because
    // _close may change it.
    const int error = errno;
    _close(descriptor);
    errno = error;
  }
  return stream;
}

}  // namespace velmora
