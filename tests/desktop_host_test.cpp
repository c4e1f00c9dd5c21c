/*
 * Runs the X11 and SDL hosts through one typed suite, then checks how each reports that no display
 * could be opened. Signal dispositions and environment variables belong to the whole process, so
 * the tests set them before a host is built or opened, and put them back afterwards. Where a
 * host's destructor matters, the host sits in an inner scope and the state is read again after the
 * brace. Breaks reach the tests only through WaitEvents, which fills the caller's vector.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "hosts/x11/x11_host.h"
#include "support/default_signals.h"
#include "support/no_terminal.h"
#include "support/unused_display.h"

namespace velmora {
namespace {

int BreakCount(const std::vector<InputEvent>& events) {
  int breaks = 0;
  for (const InputEvent& event : events) breaks += event.kind == InputEvent::Kind::kBreak;
  return breaks;
}

// What both desktop hosts do alike: signals, the console, the clock.
template <typename HostType>
class DesktopHostTest : public testing::Test {};
using DesktopHosts = testing::Types<X11Host, SdlHost>;
TYPED_TEST_SUITE(DesktopHostTest, DesktopHosts);

// The host's signal handling without a window (the console phase).
TYPED_TEST(DesktopHostTest, SignalsAreBreaksWithoutADisplay) {
  const DefaultSignals defaults;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    TypeParam host;
    std::vector<InputEvent> events;
    // A zero wait first shows that nothing is pending, so the break found later must come from the
    // raise.
    host.WaitEvents(0, Host::WaitFor::kKey, events);
    EXPECT_TRUE(events.empty());
    // raise returns only after a handler has run, so the break is already pending when the wait
    // starts and the 60 seconds are just a ceiling.
    raise(signal_number);
    host.WaitEvents(60'000, Host::WaitFor::kKey, events);
    ASSERT_EQ(events.size(), 1u) << signal_number;
    EXPECT_EQ(events[0].kind, InputEvent::Kind::kBreak);
    // Emptied here so that the last check sees only what the next call adds.
    events.clear();
    host.WaitEvents(0, Host::WaitFor::kKey, events);
    EXPECT_TRUE(events.empty()) << "a break is reported once";
  }
}

// As under nohup, or a launcher that ignores Ctrl+C for its children.
TYPED_TEST(DesktopHostTest, ASignalIgnoredAtStartStaysIgnored) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    signal(signal_number, SIG_IGN);
    {
      TypeParam host;
      struct sigaction during {};
      // With a null new action, sigaction only reads the current one.
      sigaction(signal_number, nullptr, &during);
      EXPECT_EQ(during.sa_handler, SIG_IGN) << signal_number;
      raise(signal_number);
      std::vector<InputEvent> events;
      host.WaitEvents(0, Host::WaitFor::kKey, events);
      EXPECT_EQ(BreakCount(events), 0) << signal_number;
    }
    struct sigaction after {};
    sigaction(signal_number, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN) << signal_number;
    // The ignored disposition would otherwise carry over to the next tests in this process.
    signal(signal_number, SIG_DFL);
  }
}

// kill addresses the process, not the sending thread, so either thread may receive the signal; the
// wait must end in both cases. The short sleep gives the main thread time to enter it.
TYPED_TEST(DesktopHostTest, ASignalEndsALongWait) {
  TypeParam host;
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(getpid(), SIGTERM);
  });
  std::vector<InputEvent> events;
  host.WaitEvents(60'000, Host::WaitFor::kPauseEnd, events);
  // A std::thread destroyed while still joinable terminates the program.
  sender.join();
  EXPECT_EQ(BreakCount(events), 1);
}

// Googletest runs suites whose names end in DeathTest before the others.
template <typename HostType>
class DesktopHostDeathTest : public testing::Test {};
TYPED_TEST_SUITE(DesktopHostDeathTest, DesktopHosts);

TYPED_TEST(DesktopHostDeathTest, ASecondSignalBeforeTheFirstIsTakenEndsTheProcess) {
  // The statement runs in a child process. WaitEvents is never called there, so the first break
  // stays pending when the second SIGINT comes; reaching exit(0) would fail the expected death by
  // signal.
  EXPECT_EXIT(
      {
        DetachFromTerminal();
        const DefaultSignals defaults;
        TypeParam host;
        raise(SIGINT);
        raise(SIGINT);
        std::exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
}

TYPED_TEST(DesktopHostTest, TheHandlersBeforeItComeBack) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  {
    TypeParam host;
    struct sigaction during {};
    sigaction(SIGTERM, nullptr, &during);
    // Without this check, a host that installed no handler would pass the final comparison too.
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// X11's counterparts: the display named and unreachable, none named.
TEST(X11HostTest, NoDisplayIsOneLineSayingWhy) {
  const std::string unused = UnusedDisplay();
  // An absent display means the variable is unset, as distinct from empty, yet both give the same
  // reason. In the last case the control byte must be printed as "?": for ":99" plus that byte,
  // the line ends in ":99?)".
  const struct {
    std::optional<std::string> display;
    std::string reason;
  } cases[] = {
      {std::nullopt, "DISPLAY is not set"},
      {"", "DISPLAY is not set"},
      {unused, "cannot connect to display " + unused},
      {unused + "\x1b", "cannot connect to display " + unused + "?"},
  };
  for (const auto& c : cases) {
    const char* saved = getenv("DISPLAY");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv; afterwards
    // `saved` is only compared with null.
    const std::string kept = saved != nullptr ? saved : "";
    if (!c.display) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", c.display->c_str(), 1);
    }
    {
      X11Host host;
      testing::internal::CaptureStderr();
      EXPECT_FALSE(host.OpenDisplay()) << c.reason;
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                std::string("velmora2: no display could be opened (") + c.reason + ")\n");
    }
    if (saved != nullptr) {
      setenv("DISPLAY", kept.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
}

TEST(SdlHostTest, AnInvisibleVideoDriverIsNoDisplay) {
  for (const char* driver : {"dummy", "offscreen"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    SdlHost host;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.OpenDisplay()) << driver;
    // Only the driver's name is required in the message, not its exact wording.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(driver), std::string::npos);
    host.CloseDisplay();
    unsetenv("SDL_VIDEODRIVER");
  }
}

TYPED_TEST(DesktopHostTest, ConsoleWritesGoToStandardOutput) {
  TypeParam host;
  testing::internal::CaptureStdout();
  host.ConsoleWrite("Ahoj \xE2\x95\x94\n");
  host.ConsoleClear();  // not a terminal: nothing
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ahoj \xE2\x95\x94\n");
}

// The wall clock's second on the clock the host reads: time() may take a
// coarser clock that is still in the previous second.
time_t WallSecond() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

TYPED_TEST(DesktopHostTest, NowIsTheLocalWallClock) {
  TypeParam host;
  const time_t before = WallSecond();
  const LocalTime now = host.Now();
  const time_t after = WallSecond();
  bool matched = false;
  // The clock may tick between the readings, so each second from `before` to `after` is tried:
  // with 11:59:59 and 12:00:00, either may match. All fields must agree within one second, which
  // rules out a mixture of the two.
  for (time_t second = before; second <= after; ++second) {
    tm local{};
    localtime_r(&second, &local);
    // tm counts years from 1900 and months from 0, so December is 11 there and 12 in LocalTime.
    matched |= now.year == local.tm_year + 1900 && now.month == local.tm_mon + 1 &&
               now.day == local.tm_mday && now.day_of_week == local.tm_wday &&
               now.hour == local.tm_hour && now.minute == local.tm_min &&
               now.second == local.tm_sec;
  }
  EXPECT_TRUE(matched);
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LE(now.millisecond, 999);
}

}  // namespace
}  // namespace velmora
