#include "menus/exit_confirm.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "program/globals.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"
#include "support/golden.h"
#include "support/layout_names.h"
#include "support/session.h"

namespace velmora {
namespace {

struct AnswerCase {
  const char* name;
  const char* keys;
  bool ends;
  // The byte typed after the answer, still unread; 0 when there is none.
  std::uint8_t unread;
};

class ConfirmExitAnswerTest : public ::testing::TestWithParam<std::tuple<AnswerCase, bool>> {};

// Every byte is an answer candidate: scan codes that are the codes of "A",
// "a" and "n" answer like the letters, all other keys are read and ignored.
TEST_P(ConfirmExitAnswerTest, AnswerEndsTheQuestionAtOnce) {
  const auto& [answer, log_on] = GetParam();
  Session session;
  session.OpenGraphics(log_on, answer.keys);
  MenuState state;
  state.MainItem = 3;

  EXPECT_EQ(ConfirmExit(state), answer.ends);

  EXPECT_EQ(state.MainItem, 3);
  EXPECT_FALSE(DialogActive);
  EXPECT_EQ(LogCounter, log_on ? 1 : 0);
  if (answer.unread != 0) {
    EXPECT_EQ(ReadKey(), answer.unread);
  }
  EXPECT_THROW(KeyPressed(), ScriptExhausted) << "keys after the answer were read";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmExitAnswerTest,
    ::testing::Combine(
        ::testing::Values(AnswerCase{"SmallA", "a", true, 0}, AnswerCase{"CapitalA", "A", true, 0},
                          AnswerCase{"SmallN", "n", false, 0},
                          AnswerCase{"CapitalN", "N", false, 0}, AnswerCase{"F7", "F7", true, 0},
                          AnswerCase{"CtrlF4", "Ctrl+F4", true, 0},
                          AnswerCase{"AltF7", "Alt+F7", false, 0},
                          AnswerCase{"EscAndEnterIgnored", "Esc Enter Space x A", true, 0},
                          AnswerCase{"FirstAnswerDecides", "Esc n a", false, 'a'}),
        ::testing::Bool()),
    CaseAndLayoutName<AnswerCase>);

// The question from a title other than "Ukonceni": its underline blue, the
// selected title's green gone, the log line above the box.
TEST(ConfirmExitGoldenTest, QuestionOverTheRepaintedMenu) {
  Session session;
  session.WriteConfig("", true);
  ASSERT_EQ(session.Run("Right Right F10"), Session::kScriptEnded);
  EXPECT_TRUE(MatchesGolden("exit_question", Screen()));
}

}  // namespace
}  // namespace velmora
