/*
 * Redirects descriptor 2 into a memory file and later replays it. The memory file passes from the
 * guard to StartHeldBack's caller and on to TellHeldStderr, which closes it.
 */
#include "hosts/posix_desktop/held_stderr.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace velmora {

HeldStderr::HeldStderr() : file_(memfd_create("velmora2-held-stderr", MFD_CLOEXEC)) {
  if (file_ < 0) return;
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) Release();
}

HeldStderr::~HeldStderr() {
  const int file = Release();
  if (file >= 0) close(file);
}

int HeldStderr::Release() {
  if (saved_ >= 0) {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  // Ownership goes to the caller; a second call returns -1, so the destructor closes nothing
  // twice.
  const int file = file_;
  file_ = -1;
  return file;
}

int StartHeldBack(const std::function<bool()>& start) {
  HeldStderr held;
  const bool started = start();
  const int file = held.Release();
  if (started) return file;
  if (file >= 0) close(file);
  return -1;
}

void TellHeldStderr(int& file) {
  if (file < 0) return;
  char bytes[4096];
  // The duplicated descriptor shares its offset with this one, which therefore stands behind the
  // last byte written.
  lseek(file, 0, SEEK_SET);
  for (ssize_t got = read(file, bytes, sizeof bytes); got > 0;
       got = read(file, bytes, sizeof bytes)) {
    std::fwrite(bytes, 1, static_cast<std::size_t>(got), stderr);
  }
  std::fflush(stderr);
  close(file);
  file = -1;
}

}  // namespace velmora
