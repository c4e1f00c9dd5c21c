/*
 * Carries wake-ups from the wake sources into SDL's event queue, one event at a time: Run pushes
 * once and then sleeps until Rearm clears pushed_, while Take hands over the clock flag. The mutex
 * guards pushed_ and clock_set_, which both threads use.
 */
#include "hosts/sdl/sdl_waker.h"

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

SdlWaker::SdlWaker(WakeSources& wake) : wake_(wake), type_(SDL_RegisterEvents(1)) {
  if (type_ == static_cast<Uint32>(-1) || pipe2(stop_pipe_, O_CLOEXEC) != 0) return;
  thread_ = std::thread([this] { Run(); });
}

SdlWaker::~SdlWaker() {
  if (thread_.joinable()) {
    {
      // Clearing pushed_ lets a thread parked after a push go on to Wait, where the byte in the
      // stop pipe ends it; otherwise join would hang.
      const std::lock_guard lock(mutex_);
      pushed_ = false;
    }
    rearmed_.notify_one();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(stop_pipe_[1], &byte, 1);
    thread_.join();
  }
  for (const int fd : stop_pipe_) {
    if (fd >= 0) close(fd);
  }
}

void SdlWaker::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      rearmed_.wait(lock, [this] { return !pushed_; });
    }
    const WakeSources::Woken woken = wake_.Wait(stop_pipe_[0], -1);
    if (woken.fd_ready) return;
    {
      const std::lock_guard lock(mutex_);
      pushed_ = true;
      clock_set_ = clock_set_ || woken.clock_set;
    }
    SDL_Event event{};
    event.type = type_;
    SDL_PushEvent(&event);
  }
}

bool SdlWaker::Take(const SDL_Event& event, bool& clock_set) {
  if (!thread_.joinable() || event.type != type_) return false;
  const std::lock_guard lock(mutex_);
  clock_set = clock_set || clock_set_;
  clock_set_ = false;
  return true;
}

void SdlWaker::Rearm() {
  {
    const std::lock_guard lock(mutex_);
    if (!pushed_) return;
    pushed_ = false;
  }
  rearmed_.notify_one();
}

}  // namespace velmora
