/*
 * Checks when a start made ahead of need runs, what becomes of its standard error output, and when
 * it is stopped. A fake counts its calls and numbers its messages, so each expectation can tell
 * which attempt it sees.
 */
#include "hosts/posix_desktop/ahead_start.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

namespace velmora {
namespace {

// A window system whose start succeeds or fails as the test says, and
// prints a line on standard error as libraries do while starting.
class FakeStart final : public AheadStart {
 public:
  // End has to run here: once the base's destructor is reached, a virtual call no longer gets to
  // this class's Stop.
  ~FakeStart() { End(); }

  bool succeeds = true;
  int starts = 0;
  int more = 0;
  int stops = 0;

 private:
  bool Start(std::span<char> failure) override {
    ++starts;
    std::fprintf(stderr, "start %d says\n", starts);
    std::fflush(stderr);
    // The number shows which attempt a reason comes from.
    if (!succeeds) std::snprintf(failure.data(), failure.size(), "refused %d", starts);
    return succeeds;
  }
  void StartMore() override { ++more; }
  void Stop() override { ++stops; }
};

TEST(AheadStartTest, WhatAStartAheadPrintsIsToldWhenGraphicsModeOpens) {
  FakeStart start;
  testing::internal::CaptureStderr();
  start.BeginAhead();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(start.starts, 1);
  EXPECT_EQ(start.more, 1);
  // A new capture separates what Ready prints from what BeginAhead printed; GoogleTest allows one
  // capture of a stream at a time, so each is ended first.
  testing::internal::CaptureStderr();
  EXPECT_EQ(start.Ready(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "start 1 says\n");
  EXPECT_EQ(start.starts, 1) << "started once";
  testing::internal::CaptureStderr();
  EXPECT_EQ(start.Ready(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "told once";
}

TEST(AheadStartTest, AFailedStartAheadIsTriedAgainInTheOpen) {
  FakeStart start;
  start.succeeds = false;
  testing::internal::CaptureStderr();
  start.BeginAhead();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "dropped, not held";
  EXPECT_EQ(start.more, 0);
  testing::internal::CaptureStderr();
  // The failed start ahead was attempt 1, so "refused 2" proves that Ready made a fresh attempt
  // and did not repeat the old reason.
  const char* reason = start.Ready();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "start 2 says\n");
  ASSERT_NE(reason, nullptr);
  EXPECT_STREQ(reason, "refused 2");
  testing::internal::CaptureStderr();
  start.succeeds = true;
  EXPECT_EQ(start.Ready(), nullptr) << "a failure is told once, then tried again";
  // Ends the capture and discards the third attempt's line.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(start.starts, 3);
  EXPECT_EQ(start.more, 0) << "only a start ahead does more";
}

TEST(AheadStartTest, OnlyAStartThatSucceededIsStoppedAndAheadIsTriedOnce) {
  FakeStart start;
  testing::internal::CaptureStderr();
  // End with nothing started must not reach Stop.
  start.End();
  EXPECT_EQ(start.stops, 0);
  start.BeginAhead();
  start.End();
  EXPECT_EQ(start.stops, 1);
  start.BeginAhead();
  EXPECT_EQ(start.starts, 1) << "once for the process";
  // The first Begin makes start 2, the second finds it running; likewise only the first End below
  // adds a stop.
  start.Begin();
  start.Begin();
  EXPECT_EQ(start.starts, 2);
  start.End();
  start.End();
  EXPECT_EQ(start.stops, 2);
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace velmora
