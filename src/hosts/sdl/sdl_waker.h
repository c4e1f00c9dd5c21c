#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "hosts/posix_desktop/wake_sources.h"

namespace velmora {

// Lets SDL wait by itself for as long as the program asks: a thread of its
// own waits on the wake sources (a break signal, the wall clock set) and
// pushes an event into SDL's queue, which ends SDL's wait at once. The
// thread watches them only while it lives; nothing else may wait on them
// meanwhile.
class SdlWaker {
 public:
  explicit SdlWaker(WakeSources& wake);
  ~SdlWaker();
  SdlWaker(const SdlWaker&) = delete;
  SdlWaker& operator=(const SdlWaker&) = delete;

  // False when its thread could not be started: waits are then to be cut
  // into slices, so that a signal is still seen.
  bool Running() const { return thread_.joinable(); }
  // True when `event` is the waker's, with `clock_set` set when the wall
  // clock was set since the last one.
  bool Take(const SDL_Event& event, bool& clock_set);
  // Watches again once what woke it was taken (the break by
  // WakeSources::TakeBreak), so that a signal still pending does not push
  // event after event.
  void Rearm();

 private:
  void Run();

  WakeSources& wake_;
  Uint32 type_;
  int stop_pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable rearmed_;
  bool pushed_ = false;
  bool clock_set_ = false;
  std::thread thread_;
};

}  // namespace velmora
