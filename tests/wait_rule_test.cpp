#include "platform/wait_rule.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graph.h"
#include "platform/internal.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/timing.h"
#include "support/session.h"
#include "testing/scripted_host.h"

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

TEST(WaitRuleTest, ReadKeyAndDelayWaitInSecondsUntilTheyAreDone) {
  ResetPlatform();
  RecordingHost host(kQuarterPast, ParseScript("wait:2500 x"));
  const HostAttachment attached(host);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(host.SteadyMs(), 2500);
  // The scripted host hands over a step on the look after its clock reached
  // it: the fourth wait finds the key at once.
  EXPECT_EQ(host.waits_ms, (std::vector<int>{1000, 1000, 1000, 1000}));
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

}  // namespace
}  // namespace velmora
