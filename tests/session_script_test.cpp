/*
 * Records a scripted session, turns its journal into a script, plays that script in a second
 * session and expects the same transcript, number of presents and last frame. The password must
 * not be readable in the script: its keys appear as secret steps, which SecretCount counts and
 * FillSecrets fills in before the replay. A second test builds a journal by hand and checks the
 * text written for it.
 */
#include "hosts/shared/session_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "runtime/session_journal.h"
#include "support/session.h"

namespace velmora {
namespace {

struct Recorded {
  std::string script;
  std::string transcript;
  std::vector<std::uint8_t> last_frame;
  int presents = 0;
};

Recorded RecordSession(std::string_view keys) {
  Session session(LocalTime{2002, 3, 5, 2, 9, 5, 7, 350});
  session.WriteConfig("Heslo7", true);
  session.AddRecord("ADRESY.DAT");
  EXPECT_EQ(session.Run(keys), Session::kScriptEnded);
  // The pixels are copied into the result because the session and its host are gone once this
  // returns.
  const auto pixels = session.Host().LastFrame().Pixels();
  return {SessionScript(Journal(), JournalNowMs()), session.Host().Transcript(),
          std::vector<std::uint8_t>(pixels.begin(), pixels.end()), session.Host().PresentCount()};
}

// Keys typed ahead during the console's pauses are read by the password field
// too, and so are as secret as those typed into it.
TEST(SessionScriptTest, ARecordedSessionReplaysFrameForFrameWithoutThePassword) {
  for (const std::string_view keys :
       {"wait:700 type:Hes Backspace type:slo7 wait:200 Enter wait:1500 i wait:1300 Down Enter "
        "wait:900 Esc Esc wait:400 F10 wait:2600 n wait:500",
        "type:Heslo7 Enter wait:2500 F10 wait:10"}) {
    SCOPED_TRACE(keys);
    const Recorded recorded = RecordSession(keys);
    const std::string& script = recorded.script;
    EXPECT_NE(script.find("\n# start: 2002-03-05 09:05:07.350\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\n# layout: log\n# password: set\n"), std::string::npos) << script;
    std::vector<ScriptStep> steps = ParseScript(script);
    for (const ScriptStep& step : steps) {
      // Any key with one of the password's characters counts as a leak, so the scripts above may
      // press i and n after logging in, but not s or o.
      const bool typed = step.kind == ScriptStep::Kind::kKey &&
                         std::string_view("Heslo7").find(static_cast<char>(step.key.character)) !=
                             std::string_view::npos;
      EXPECT_FALSE(typed) << "a password key in the clear: " << script;
    }
    // The first script types Hes, takes the s back and types slo7, so seven characters are secret
    // although the password has six. Backspace is not one of them.
    const std::string typed = keys.starts_with("wait") ? "Hesslo7" : "Heslo7";
    ASSERT_EQ(SecretCount(steps), static_cast<int>(typed.size())) << script;
    ASSERT_TRUE(FillSecrets(steps, typed));

    // The clock, configuration and record file must match those in RecordSession, or the replay
    // would start from a different state.
    Session replay(LocalTime{2002, 3, 5, 2, 9, 5, 7, 350});
    replay.WriteConfig("Heslo7", true);
    replay.AddRecord("ADRESY.DAT");
    replay.Host().Add(steps);
    EXPECT_EQ(replay.Run(""), Session::kScriptEnded);
    EXPECT_EQ(replay.Host().Transcript(), recorded.transcript);
    EXPECT_EQ(replay.Host().PresentCount(), recorded.presents);
    EXPECT_TRUE(std::ranges::equal(replay.Host().LastFrame().Pixels(), recorded.last_frame));
  }
}

// Waits are the gaps between journal times: 10, then none for F10 in the same millisecond, 25 - 10
// = 15, 40 - 25 = 15, 41 - 40 = 1, and 100 - 41 = 59 up to the end. The first key has no name and
// is written as character and scan in hex.
TEST(SessionScriptTest, KeysWithoutANameAreWrittenAsTheirStroke) {
  SessionJournal journal;
  journal.entries = {{JournalEntry::Kind::kKey, 10, {0x82, 0x12}, false, {}},
                     {JournalEntry::Kind::kKey, 10, {0, 0x44}, false, {}},
                     {JournalEntry::Kind::kKey, 25, {'a', 0x10}, false, {}},
                     {JournalEntry::Kind::kShot, 40, {}, false, "velmora2-2002-03-05-09-05-08"},
                     {JournalEntry::Kind::kRecordingStarted, 40, {}, false, {}},
                     {JournalEntry::Kind::kBreak, 41, {}, false, {}}};
  const std::string script = SessionScript(journal, 100);
  EXPECT_TRUE(
      script.ends_with("wait:10 stroke:82:12\nF10\nwait:15 a\n"
                       "wait:15 shot:velmora2-2002-03-05-09-05-08\n# recording started\n"
                       "wait:1 Break\nwait:59\n"))
      << script;
  const std::vector<ScriptStep> steps = ParseScript(script);
  ASSERT_GE(steps.size(), 2u);
  // Comment lines make no steps, so step 0 is wait:10 and step 1 the stroke.
  EXPECT_EQ(steps[1].key, (KeyStroke{0x82, 0x12}));
}

}  // namespace
}  // namespace velmora
