#include "runtime/wait_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"
#include "runtime/program_exit.h"
#include "runtime/timing.h"
#include "support/session.h"

namespace velmora {
namespace {

TEST(WaitRuleTest, AnIdleWaitEndsJustPastTheNextWholeSecond) {
  const struct {
    int millisecond, wait_ms;
  } cases[] = {{0, 1000}, {1, 1000}, {2, 999}, {250, 751}, {999, 2}, {1500, 2}, {-5, 1000}};
  for (const auto& c : cases) EXPECT_EQ(IdleWaitMs(c.millisecond), c.wait_ms) << c.millisecond;
}

// The scripted host records how long the platform asked it to wait.
class RecordingHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  void WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) override {
    waits_ms.push_back(wait_ms);
    ScriptedHost::WaitEvents(wait_ms, reason, events);
  }
  std::vector<int> waits_ms;
};

constexpr LocalTime kQuarterPast{2002, 3, 5, 2, 9, 5, 7, 250};

// A loop that draws nothing new sleeps until the clock's next second, and
// the instants stay one millisecond past each second: no drift.
TEST(WaitRuleTest, ASettledLoopWakesOncePerSecondOfTheWallClock) {
  Session session(kQuarterPast);
  session.OpenGraphics(false, "wait:10000");
  Bar(0, 0, 10, 10);
  KeyPressed();
  EXPECT_EQ(session.Host().SteadyMs(), 0) << "a pass that changed the frame only looks";
  for (int second = 8; second <= 12; ++second) {
    KeyPressed();
    const LocalTime now = session.Host().Now();
    EXPECT_EQ(now.second, second);
    EXPECT_EQ(now.millisecond, 1);
  }
}

// Set back or forward by any amount, the wall clock is followed from the
// wait it was set in: that wait ends at once, and the loop wakes again just
// past each of the new clock's seconds, never later than a second.
TEST(WaitRuleTest, AWallClockSetBackOrForwardIsFollowedAtOnce) {
  const auto seconds_of_day = [](const LocalTime& t) {
    return (t.hour * 60 + t.minute) * 60 + t.second;
  };
  for (const int move_ms : {-3'600'250, -600, 450, 86'399'300}) {
    ResetPlatform();
    const std::string jump = (move_ms < 0 ? "clock:" : "clock:+") + std::to_string(move_ms);
    RecordingHost host(kQuarterPast, ParseScript("wait:1500 " + jump + " wait:9000"));
    const HostAttachment attached(host);
    KeyPressed();
    KeyPressed();
    EXPECT_EQ(host.SteadyMs(), 1500) << jump;
    const LocalTime before = host.Now();
    KeyPressed();
    EXPECT_EQ(host.SteadyMs(), 1500) << jump << ": the wait of the jump ends at once";
    const LocalTime set = host.Now();
    EXPECT_EQ((seconds_of_day(set) * 1000 + set.millisecond -
               (seconds_of_day(before) * 1000 + before.millisecond) - move_ms) %
                  86'400'000,
              0)
        << jump;
    int last = seconds_of_day(set);
    for (int pass = 0; pass < 5; ++pass) {
      KeyPressed();
      const LocalTime now = host.Now();
      EXPECT_EQ(now.millisecond, 1) << jump << " pass " << pass;
      EXPECT_EQ(seconds_of_day(now), (last + 1) % 86'400) << jump << " pass " << pass;
      last = seconds_of_day(now);
    }
    for (const int wait_ms : host.waits_ms) EXPECT_LE(wait_ms, kMaxWaitMs) << jump;
  }
}

// A key read shows nothing that changes: it waits with no deadline. A pause
// has one, taken again at least every second.
TEST(WaitRuleTest, ReadKeyWaitsForTheKeyAndDelayInSecondsUntilItsEnd) {
  ResetPlatform();
  RecordingHost host(kQuarterPast, ParseScript("wait:2500 x"));
  const HostAttachment attached(host);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(host.SteadyMs(), 2500);
  // The scripted host hands over a step on the look after its clock reached
  // it: the second wait finds the key at once.
  EXPECT_EQ(host.waits_ms, (std::vector<int>{kUntilInput, kUntilInput}));
  host.waits_ms.clear();
  Delay(2300);
  EXPECT_EQ(host.SteadyMs(), 4800);
  EXPECT_EQ(host.waits_ms, (std::vector<int>{1000, 1000, 300}));
}

TEST(WaitRuleTest, ABreakEndsAKeyWaitAtOnce) {
  ResetPlatform();
  RecordingHost host(kQuarterPast, ParseScript("wait:300 Break"));
  const HostAttachment attached(host);
  try {
    ReadKey();
    ADD_FAILURE() << "ReadKey returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  EXPECT_EQ(host.SteadyMs(), 300);
  EXPECT_EQ(host.waits_ms.size(), 2u) << "the break ended the wait it came in";
}

// A wait gone wrong fails a scripted run within moments instead of spinning:
// waits that never move the clock, or pauses long after the script's end (an
// hour of them is still allowed).
TEST(WaitRuleTest, WaitsThatGoNowhereFailTheScriptedRun) {
  struct Case {
    const char* what;
    const char* script;
    int wait_ms;
    Host::WaitFor reason;
    std::int64_t least_ms;  // the clock at the failure, at least
  };
  for (const Case& c : {
           Case{"idle waits of no length", "wait:5000", 0, Host::WaitFor::kKey, 0},
           Case{"pauses of no length", "x", 0, Host::WaitFor::kPauseEnd, 0},
           Case{"pauses past the script's end", "", 1000, Host::WaitFor::kPauseEnd, 3'600'000},
       }) {
    SCOPED_TRACE(c.what);
    ScriptedHost host(kQuarterPast, ParseScript(c.script));
    std::vector<InputEvent> events;
    int waits = 0;
    try {
      for (; waits < 100'000; ++waits) {
        events.clear();
        host.WaitEvents(c.wait_ms, c.reason, events);
      }
    } catch (const ScriptStalled&) {
    }
    EXPECT_LT(waits, 10'000);
    EXPECT_GE(host.SteadyMs(), c.least_ms);
  }
}

}  // namespace
}  // namespace velmora
