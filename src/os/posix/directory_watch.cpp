#include "os/directory_watch.h"

#include <sys/stat.h>

#include <ctime>

namespace velmora {
namespace {

// A directory's modification time proves it unchanged only once it is older
// than the time stamps' granularity (2 s on some file systems) plus the lag of
// the clock that stamps them: a change within that window could leave the
// same time.
constexpr std::time_t kQuietSeconds = 3;

}  // namespace

struct DirectoryWatch::State {
  std::filesystem::path directory;
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
};

DirectoryWatch::DirectoryWatch(const std::filesystem::path& directory)
    : state_(std::make_unique<State>()) {
  state_->directory = directory;
  struct stat status {};
  timespec now{};
  if (stat(directory.c_str(), &status) != 0 || clock_gettime(CLOCK_REALTIME, &now) != 0) return;
  state_->device = status.st_dev;
  state_->inode = status.st_ino;
  state_->modified = status.st_mtim;
  const timespec quiet_from{status.st_mtim.tv_sec + kQuietSeconds, status.st_mtim.tv_nsec};
  state_->known = quiet_from.tv_sec < now.tv_sec ||
                  (quiet_from.tv_sec == now.tv_sec && quiet_from.tv_nsec < now.tv_nsec);
}

DirectoryWatch::~DirectoryWatch() = default;

bool DirectoryWatch::Unchanged() const {
  struct stat status {};
  if (!state_->known || stat(state_->directory.c_str(), &status) != 0) return false;
  return status.st_dev == state_->device && status.st_ino == state_->inode &&
         status.st_mtim.tv_sec == state_->modified.tv_sec &&
         status.st_mtim.tv_nsec == state_->modified.tv_nsec;
}

}  // namespace velmora
