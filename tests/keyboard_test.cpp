/*
 * Checks key reading, the break key and the code page conversion by giving a Session a scripted
 * list of keys and then calling the runtime directly. Waits in the script and calls to Delay run
 * on the same steady clock. Where the program should end, RunUntilExit returns the exit code, and
 * the transcript shows what was written.
 */
#include "runtime/keyboard.h"

#include <gtest/gtest.h>

#include "runtime/console.h"
#include "runtime/program_exit.h"
#include "runtime/timing.h"
#include "support/run_until_exit.h"
#include "support/session.h"
#include "text/transliteration.h"

namespace velmora {
namespace {

TEST(KeyboardTest, KeysArriveInTypingOrderWithExtendedKeysAsTwoBytes) {
  Session session;
  session.OpenGraphics(false, "a F7 Enter Alt+F7 Ctrl+F4 End wait:100");
  // Two plain keys give one byte each and four extended keys give 0 and a scan code, so 2 + 4 * 2
  // = 10.
  std::vector<int> bytes;
  while (bytes.size() < 10) bytes.push_back(ReadKey());
  EXPECT_EQ(bytes, (std::vector<int>{'a', 0, 65, 13, 0, 110, 0, 97, 0, 79}));
  EXPECT_FALSE(KeyPressed());
}

TEST(KeyboardTest, KeyPressedTakesNothingAndKeysTypedDuringAPauseStayQueued) {
  Session session;
  session.OpenGraphics(false, "wait:50 x");
  Delay(100);
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  // The script's 50 ms pass inside the 100 ms pause and are not added to it.
  EXPECT_EQ(session.Host().SteadyMs(), 100);
}

TEST(KeyboardTest, ABreakEmptiesTheQueueWritesCaretCAndEndsWith255) {
  Session session;
  session.OpenGraphics(false, "a wait:10 b Break");
  EXPECT_EQ(ReadKey(), 'a');
  // The b typed before the break is dropped, not returned.
  EXPECT_EQ(RunUntilExit(ReadKey), 255) << "the break ends the program";
  EXPECT_EQ(session.Host().Transcript(), "^C\n");
}

TEST(KeyboardTest, ABreakDuringAPauseEndsTheProgramAtTheNextConsoleWrite) {
  Session session;
  session.OpenGraphics(false, "Break");
  Delay(20);
  // Delay returns normally; the write then ends the program before "Konec" appears.
  EXPECT_EQ(RunUntilExit([] { ConsoleWrite("Konec"); }), 255);
  EXPECT_EQ(session.Host().Transcript(), "^C\n");
}

TEST(ConsoleTest, WritesCodePage437AsUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xFE Kontrola"), "■ Kontrola");
  EXPECT_EQ(Cp437ToUtf8("\x18\x19\x1A\x1B"), "↑↓→←");
  EXPECT_EQ(Cp437ToUtf8("\xB0\xB1\xB2\xDB"), "░▒▓█");
  EXPECT_EQ(Cp437ToUtf8("\x82\xE1"), "éß");
  EXPECT_EQ(UnicodeToCp437(U'é'), 130);
  EXPECT_EQ(UnicodeToCp437(U'■'), 254);
  // -1 means that the code page has no such character.
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(U'A'), 'A');
}

}  // namespace
}  // namespace velmora
