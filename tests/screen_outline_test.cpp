/*
 * Checks the reading of a screen's pixels back into a structured outline: menu, submenu, box,
 * question, password gate, log and listing. The table tests play a script in a Session, take the
 * frame of the last shot and compare its outline with one put together by the chained builder
 * Outline, both as JSON. The OutlineReader tests hand frames to a reader that keeps its last
 * outline and check when it may answer from that and when it has to read again. The last test
 * fixes the exact JSON text, on which the table's comparison also rests.
 */
#include "outline/screen_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline/outline_json.h"
#include "program/layout.h"
#include "support/session.h"

namespace velmora {
namespace {

// The password decides whether the gate or the menu comes up, and log_on whether the log or the
// listing of records fills the lower part of the screen. A case therefore expects either a log or
// a listing, not both.
struct OutlineCase {
  const char* name;
  const char* password;
  bool log_on;
  int records;
  const char* script;  // the outline is the last shot's
  ScreenOutline expected;
};

const std::vector<std::string> kTitles = {"Soubor", "Nastaveni", "Pracovni nastroje", "Informace",
                                          "Ukonceni"};
const std::vector<std::string> kMenuLog = {"1: Zobrazovani prikazu aktivni", "2: Heslo neaktivni",
                                           "3: Vstup do programu: 5.3.2002 (Utery)",
                                           "4: Zobrazeno hlavni menu"};
const std::vector<std::string> kGateLog = {"1: Zobrazovani prikazu aktivni", "2: Heslo aktivni"};

// An outline part by part.
struct Outline : ScreenOutline {
  // Each builder method sets one part and returns the object itself, so calls can be chained on a
  // temporary. The result is then copied into the ScreenOutline of the case; nothing is lost by
  // that, because this struct adds no fields. Pass -1 when no title is drawn as selected, as with
  // a box open.
  Outline& Menu(int selected) {
    menu = kTitles;
    menu_selected = selected;
    return *this;
  }
  // Title 3 is "Informace", counted from 0 in kTitles, and is the only submenu these cases open.
  // The selection counts from 0 as well, so 1 is "O programu".
  Outline& Submenu(int selected) {
    submenu_title = 3;
    submenu = {"Napoveda", "O programu", "Autor"};
    submenu_selected = selected;
    return *this;
  }
  Outline& Box(std::vector<std::string> lines) {
    box = std::move(lines);
    return *this;
  }
  Outline& Question() {
    question = {"Opravdu ukoncit?", "[A/N]"};
    return *this;
  }
  // The length is the number of stars shown. 0 is an empty entry, while -1 means that there is no
  // entry at all, as when a message has taken its place.
  Outline& Gate(int length, std::string message = "") {
    gate_prompt = "Zadejte vstupni heslo";
    password_length = length;
    gate_message = std::move(message);
    return *this;
  }
  // The second list is added after the first, so a case can start from kMenuLog and name only the
  // lines its own keys brought about.
  Outline& Log(std::vector<std::string> lines, const std::vector<std::string>& more = {}) {
    log = std::move(lines);
    log.insert(log.end(), more.begin(), more.end());
    return *this;
  }
  // The flag says that there are more records than the listing has room for.
  Outline& Listing(std::vector<std::string> names, bool more = false) {
    listing = std::move(names);
    listing_more = more;
    return *this;
  }
};

// Numbers without leading zeros, so in text order R10 to R19 come before R2. The expected listings
// rely on that order.
std::vector<std::string> Records(int count) {
  std::vector<std::string> names;
  for (int number = 1; number <= count; ++number) names.push_back('R' + std::to_string(number));
  return names;
}

class ScreenOutlineTableTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(ScreenOutlineTableTest, TellsWhatTheScreenShows) {
  const OutlineCase& screen = GetParam();
  Session session;
  // The configuration and the records have to be in place before Run, which starts from them.
  session.WriteConfig(screen.password, screen.log_on);
  for (const std::string& name : Records(screen.records)) session.AddRecord(name);
  session.Run(screen.script);
  // Fatal, since calling back() on an empty list of shots is undefined.
  ASSERT_FALSE(session.Host().Shots().empty());
  // Comparing the JSON instead of the structs makes a failure show both outlines as readable text.
  EXPECT_EQ(OutlineJson(OutlineOf(session.Host().Shots().back().frame)),
            OutlineJson(screen.expected));
}

// In FullListing 36 records meet a listing with room for 35. In text order the last one is R9, so
// the expected names end at R8 and the flag for more is set. A directory without records still
// lists "..".
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenOutlineTableTest,
    ::testing::Values(
        OutlineCase{"GateWithStars", "Heslo7", true, 0, "type:abc shot:s",
                    Outline().Gate(3).Log(kGateLog)},
        OutlineCase{"EmptyGateOverTheListing", "Heslo7", false, 1, "shot:s",
                    Outline().Gate(0).Listing({"R1"})},
        OutlineCase{"WrongPassword", "Heslo7", true, 0, "type:abc Enter shot:s",
                    Outline().Gate(-1, "Chybne heslo!").Log(kGateLog)},
        OutlineCase{"MainMenu", "", true, 0, "wait:1500 shot:s", Outline().Menu(0).Log(kMenuLog)},
        OutlineCase{"SecondTitle", "", true, 0, "Right shot:s", Outline().Menu(1).Log(kMenuLog)},
        OutlineCase{"SubmenuOverTheListing", "", false, 3, "i Down shot:s",
                    Outline().Menu(3).Submenu(1).Listing({"R1", "R2", "R3"})},
        OutlineCase{
            "AboutBox", "", true, 0, "i o shot:s",
            Outline()
                .Menu(-1)
                .Box({"Informace o programu", "Velmora II", "Naprogramovano v jazyce",
                      "C++ (prekladac)", "s knihovnou (zkusebni)", "Dorvanex",
                      "www.dorvanex.example"})
                .Log(kMenuLog, {"5: Vyvolani podmenu Informace", "6: Informace o programu"})},
        // The submenu drawn again leaves its title's underline grey.
        OutlineCase{"BoxClosedBackInTheSubmenu", "", true, 0, "i o Esc shot:s",
                    Outline().Menu(-1).Submenu(1).Log(kMenuLog, {"5: Vyvolani podmenu Informace",
                                                                 "6: Informace o programu",
                                                                 "7: Vyvolani podmenu Informace"})},
        OutlineCase{"ExitQuestion", "", true, 0, "F10 shot:s",
                    Outline().Menu(4).Question().Log(kMenuLog, {"5: Volba ukonceni programu ..."})},
        // Down each column: the names in the directory's order.
        OutlineCase{"FullListing", "", false, 36, "shot:s",
                    Outline().Menu(0).Listing({"R1",  "R10", "R11", "R12", "R13", "R14", "R15",
                                               "R16", "R17", "R18", "R19", "R2",  "R20", "R21",
                                               "R22", "R23", "R24", "R25", "R26", "R27", "R28",
                                               "R29", "R3",  "R30", "R31", "R32", "R33", "R34",
                                               "R35", "R36", "R4",  "R5",  "R6",  "R7",  "R8"},
                                              true)},
        OutlineCase{"EmptyListing", "", false, 0, "shot:s", Outline().Menu(0).Listing({".."})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutlineReaderTest, ReadsAgainWhenMoreThanTheClockChanged) {
  Session session;
  session.WriteConfig("", true);
  // The wait lets the clock move on between the first two shots with nothing else changing; Right
  // then moves the menu's selection from title 0 to title 1.
  session.Run("shot:first wait:1000 shot:ticked Right shot:moved");
  const auto& shots = session.Host().Shots();
  ASSERT_EQ(shots.size(), 3u);
  OutlineReader reader;
  EXPECT_EQ(reader.Read(shots[0].frame).menu_selected, 0);
  EXPECT_EQ(reader.Read(shots[1].frame).menu_selected, 0);
  EXPECT_EQ(reader.Read(shots[2].frame).menu_selected, 1);
  // Going back to the first frame must give its own outline again, so the reader may not hold on
  // to the newest one it has seen.
  EXPECT_EQ(reader.Read(shots[0].frame).menu_selected, 0);
}

// The page tells what it was handed since it last asked: the frame is
// compared, and read again, only when that reaches beyond the clock.
TEST(OutlineReaderTest, TakesTheLastOutlineWhileOnlyTheClockWasDrawn) {
  Session session;
  session.WriteConfig("", true);
  // The two frames really differ in the selected title. That makes a skipped reading visible: a
  // reader that trusts the box it is given answers 0 from its last outline, and one that reads the
  // second frame answers 1.
  session.Run("shot:first Right shot:moved");
  const auto& shots = session.Host().Shots();
  ASSERT_EQ(shots.size(), 2u);
  // The corners are inclusive. The cases sit right on the edge: the pixel at (x2, y2) still
  // belongs to the clock, while one column left of x1 or one row below y2 does not.
  const Box clock = kClockArea;
  const struct {
    const char* what;
    Box changed;
    int selected;
  } cases[] = {
      {"nothing", {}, 0},
      {"the clock", clock, 0},
      {"a pixel of the clock", Box::OfSize(clock.x2, clock.y2, 1, 1), 0},
      {"a pixel left of the clock", Box::OfSize(clock.x1 - 1, clock.y1, 1, 1), 1},
      {"a pixel under the clock", Box::OfSize(clock.x1, clock.y2 + 1, 1, 1), 1},
      {"the whole screen", kWholeScreen, 1},
  };
  for (const auto& each : cases) {
    // A new reader for each case, as one that had already read the second frame would answer 1
    // even when it skips the reading.
    OutlineReader reader;
    // Read without a changed box first, so that there is an outline to fall back on.
    reader.Read(shots[0].frame);
    EXPECT_EQ(reader.Read(shots[1].frame, each.changed).menu_selected, each.selected) << each.what;
  }
}

TEST(OutlineJsonTest, EveryFieldByItsNameAndTextsEscaped) {
  Outline outline;
  // The menu is assigned directly because Menu() would put in the usual titles.
  outline.Box({"tab\there", "é"}).Listing({}, true).menu = {"A \"b\"", "c\\d"};
  outline.menu_selected = 1;
  outline.password_length = 2;
  EXPECT_EQ(OutlineJson(outline),
            R"({"menu":["A \"b\"","c\\d"],"menuSelected":1,"submenuTitle":-1,"submenu":[],)"
            R"("submenuSelected":-1,)"
            R"("box":["tab\u0009here","é"],"question":[],"gatePrompt":"","passwordLength":2,)"
            R"("gateMessage":"","log":[],"listing":[],"listingMore":true})");
}

}  // namespace
}  // namespace velmora
