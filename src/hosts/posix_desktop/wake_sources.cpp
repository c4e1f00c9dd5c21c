#include "hosts/posix_desktop/wake_sources.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "hosts/posix_desktop/break_signals.h"
#include "hosts/posix_desktop/terminal_echo.h"

namespace velmora {
namespace {

// Far enough that it never runs out while the program waits; when it does,
// it is armed again.
constexpr time_t kClockWatchSeconds = 365L * 24 * 3600;

std::atomic<bool> signal_break{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
// The self-pipe: the handler writes a byte, so a poll() begun just before
// the signal still ends at once.
int signal_pipe[2] = {-1, -1};

void OnBreakSignal(int signal_number) {
  if (!signal_break.exchange(true)) {
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  RestoreTerminal();
  raise(signal_number);
}

void Drain(int fd) {
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

WakeSources::WakeSources() {
  if (signal_pipe[0] < 0 && pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    signal_pipe[0] = signal_pipe[1] = -1;
  }
  signal_break = false;
  if (signal_pipe[0] >= 0) Drain(signal_pipe[0]);
  // Restarted: a read or write of SDL or Xlib that a signal interrupts goes
  // on instead of failing; the wait learns of the signal through the pipe.
  break_signals_.emplace(kBreakSignals, OnBreakSignal, SA_RESTART);
  // Without it (an old kernel) a wait still ends within a second.
  clock_fd_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
  ArmClockWatch();
}

WakeSources::~WakeSources() {
  break_signals_.reset();
  if (clock_fd_ >= 0) close(clock_fd_);
}

// A timer far in the future that the kernel cancels when the wall clock is
// set: its descriptor turns readable at the jump.
void WakeSources::ArmClockWatch() {
  if (clock_fd_ < 0) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  itimerspec far{};
  far.it_value.tv_sec = now.tv_sec + kClockWatchSeconds;
  if (timerfd_settime(clock_fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) != 0) {
    close(clock_fd_);
    clock_fd_ = -1;
  }
}

WakeSources::Woken WakeSources::Wait(int extra_fd, int timeout_ms) {
  pollfd fds[3] = {{signal_pipe[0], POLLIN, 0}, {clock_fd_, POLLIN, 0}, {extra_fd, POLLIN, 0}};
  Woken woken;
  if (poll(fds, 3, timeout_ms < 0 ? -1 : timeout_ms) <= 0) return woken;
  woken.fd_ready = extra_fd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  if (clock_fd_ >= 0 && (fds[1].revents & POLLIN) != 0) {
    std::uint64_t expirations = 0;
    // ECANCELED: the clock was set. Either way the timer is armed anew.
    woken.clock_set = read(clock_fd_, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
    ArmClockWatch();
  }
  return woken;
}

bool WakeSources::TakeBreak() {
  if (signal_pipe[0] >= 0) Drain(signal_pipe[0]);
  return signal_break.exchange(false);
}

}  // namespace velmora
