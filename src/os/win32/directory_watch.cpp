#include "os/directory_watch.h"

#include <windows.h>

#include <optional>
#include <tuple>

namespace velmora {
namespace {

// What a folder's change notification reports: entries coming, going or
// renamed, and marks set or cleared (a hidden mark leaves the folder's own
// time as it was, so no time stamp could tell).
constexpr DWORD kListingChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES;

using FileId = std::tuple<DWORD, DWORD, DWORD>;

// Which directory a path names now: a folder renamed away and another made
// under its name must not pass for the one watched.
std::optional<FileId> IdOf(const std::filesystem::path& directory) {
  const HANDLE handle =
      CreateFileW(directory.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return FileId{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                information.nFileIndexLow};
}

}  // namespace

struct DirectoryWatch::State {
  std::filesystem::path directory;
  HANDLE change = INVALID_HANDLE_VALUE;
  std::optional<FileId> id;
};

DirectoryWatch::DirectoryWatch(const std::filesystem::path& directory)
    : state_(std::make_unique<State>()) {
  state_->directory = directory;
  const std::optional<FileId> before = IdOf(directory);
  state_->change = FindFirstChangeNotificationW(directory.c_str(), FALSE, kListingChanges);
  // The same folder on both sides of the start is the folder watched.
  if (before && before == IdOf(directory)) state_->id = before;
}

DirectoryWatch::~DirectoryWatch() {
  if (state_->change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(state_->change);
}

bool DirectoryWatch::Unchanged() const {
  return state_->change != INVALID_HANDLE_VALUE && state_->id &&
         WaitForSingleObject(state_->change, 0) == WAIT_TIMEOUT &&
         IdOf(state_->directory) == state_->id;
}

}  // namespace velmora
