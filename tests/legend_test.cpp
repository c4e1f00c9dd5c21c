/*
 * Checks which of the legend's sixteen entries are highlighted, by reading the screen back after
 * one entry or a whole set has been drawn. kEntries holds the expected text, place and colours of
 * each entry, and ExpectLegend compares the whole table with the screen, so an entry lit by
 * mistake fails just like one left dimmed. DrawWorkspace has to come first because it paints the
 * entries dimmed; later sets add to the highlights until it is called again.
 */
#include "screen/legend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/palette.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "screen/workspace.h"
#include "support/layout_names.h"
#include "support/screen_reading.h"
#include "support/session.h"

namespace velmora {
namespace {

// What a text of the legend looks like on screen: the fringe and body colours
// of its dimmed and its highlighted form.
struct HintText {
  std::string text;
  int x;
  int y;
  ShadowColors dimmed;
  ShadowColors highlighted;
};

// Each pair is the fringe colour, then the body colour. The two dimmed pairs swap the same
// colours, so a dimmed function name has a dark grey body that can be read back, while the other
// dimmed texts have a black one that cannot.
constexpr ShadowColors kDimmedMainFirst{kDarkGray, kBlack};
constexpr ShadowColors kDimmedPartnerFirst{kBlack, kDarkGray};
constexpr ShadowColors kFunctionKey{kYellow, kBrown};
constexpr ShadowColors kFunctionName{kLightGray, kWhite};
constexpr ShadowColors kOtherKey{kLightBlue, kBlue};
constexpr ShadowColors kOtherName{kWhite, kLightGray};

// These four helpers fix the colour pairs, so that a row of kEntries gives only text and place.
// The function names alone dim with the dark grey body.
HintText FunctionKey(std::string text, int x, int y) {
  return {std::move(text), x, y, kDimmedMainFirst, kFunctionKey};
}
HintText FunctionName(std::string text, int x, int y) {
  return {std::move(text), x, y, kDimmedPartnerFirst, kFunctionName};
}
HintText OtherKey(std::string text, int x, int y) {
  return {std::move(text), x, y, kDimmedMainFirst, kOtherKey};
}
HintText OtherName(std::string text, int x, int y) {
  return {std::move(text), x, y, kDimmedMainFirst, kOtherName};
}

// The sixteen entries by index: key text, then the description if any.
const std::array<std::vector<HintText>, 16> kEntries = {{
    {FunctionKey("F10", 540, 390), FunctionName("Konec", 570, 390)},
    {FunctionKey("F1", 30, 390), FunctionName("Napoveda", 50, 390)},
    {FunctionKey("F2", 130, 390), FunctionName("Uloz", 150, 390)},
    {FunctionKey("F3", 190, 390), FunctionName("Otevri", 210, 390)},
    {FunctionKey("F4", 270, 390), FunctionName("Najdi", 290, 390)},
    {FunctionKey("F5", 340, 390), FunctionName("Kopie", 360, 390)},
    {FunctionKey("F6", 410, 390), FunctionName("CFG", 430, 390)},
    {FunctionKey("F7", 470, 375), FunctionName("Tisk", 490, 375)},
    {FunctionKey("F8", 465, 390), FunctionName("Vymaz", 485, 390)},
    {FunctionKey("F9", 540, 375), FunctionName("Vlozit", 560, 375)},
    {OtherKey("Esc", 30, 375), OtherName("Zrusit", 60, 375)},
    {OtherKey("Enter", 130, 375), OtherName("Potvrdit", 180, 375)},
    {OtherKey("A-Z,a-z", 260, 375)},
    {OtherKey("0-9", 340, 375)},
    {OtherKey("\x1A\x1B", 390, 375)},
    {OtherKey("\x18\x19", 430, 375)},
}};

// Every entry in `highlighted` shows its highlighted form, every other one its
// dimmed form; the body colour must also spell the text where it is visible.
void ExpectLegend(const std::set<int>& highlighted) {
  for (int index = 0; index < 16; ++index) {
    for (const HintText& hint : kEntries[index]) {
      SCOPED_TRACE("entry " + std::to_string(index) + " \"" + hint.text + "\"");
      const ShadowColors& form = highlighted.contains(index) ? hint.highlighted : hint.dimmed;
      // The colours are checked for every text, also where the spelling below has to be skipped.
      EXPECT_EQ(ShadowColorsAt(Screen(), hint.x, hint.y, hint.text), form);
      // A black or blue body merges with the panel's dots and cannot be read.
      if (form.second != kBlack && form.second != kBlue) {
        // The body lies one pixel right of and below the fringe. For "F10" at 540, 390 the fringe
        // starts at 540, 386 and the body at 541, 387, hence x + 1 and y - 3.
        EXPECT_EQ(ReadText(Screen(), hint.x + 1, hint.y - 3, static_cast<int>(hint.text.size()),
                           static_cast<std::uint8_t>(form.second)),
                  hint.text);
      }
    }
  }
}

TEST(LegendTest, EachEntryHighlightsAloneAtItsPlace) {
  for (const bool log_on : {true, false}) {
    for (std::uint8_t index = 0; index < 16; ++index) {
      SCOPED_TRACE(LayoutName(log_on) + " layout, entry " + std::to_string(index));
      // Highlights add up within a session, so each index needs a new one.
      Session session;
      session.OpenGraphics(log_on);
      DrawWorkspace();
      DrawLegendEntry(index);
      ExpectLegend({index});
    }
  }
}

TEST(LegendTest, F10KeyPixelsInBothForms) {
  Session session;
  session.OpenGraphics(true);
  DrawWorkspace();
  // The top-left pixel of the "F" and the one below right of it.
  EXPECT_EQ(Screen().At(540, 386), kDarkGray);
  EXPECT_EQ(Screen().At(541, 387), kBlack);
  // Set 2 includes entry 0, the F10 key.
  ShowLegendSet(2);
  EXPECT_EQ(Screen().At(540, 386), kYellow);
  EXPECT_EQ(Screen().At(541, 387), kBrown);
  DrawWorkspace();
  EXPECT_EQ(Screen().At(540, 386), kDarkGray);
  EXPECT_EQ(Screen().At(541, 387), kBlack);
}

TEST(LegendTest, SetsAddUpUntilTheWorkspaceIsRedrawn) {
  // What sets 1 and 2 highlight on a freshly drawn workspace.
  const std::set<int> first_set = {12, 13, 11};
  const std::set<int> second_set = {1, 3, 4, 6, 0, 11, 14, 12};
  // Takes `entries` by value, so the shared sets stay as they are for later steps.
  const auto with = [](std::set<int> entries, const std::set<int>& more) {
    entries.insert(more.begin(), more.end());
    return entries;
  };
  struct Step {
    const char* what;
    std::function<void()> draw;
    std::set<int> highlighted;
  };
  // Each step draws on the screen that the previous one left, so the order matters. Set 4 over set
  // 1, for example, must show 11, 12 and 13 from before plus 1 and 10.
  const std::vector<Step> steps = {
      {"workspace drawn", DrawWorkspace, {}},
      {"main menu set", [] { ShowLegendSet(2); }, second_set},
      {"exit question set over it: nothing new", [] { ShowLegendSet(0); }, second_set},
      {"submenu set over it: arrows up/down and Esc added", [] { ShowLegendSet(3); },
       with(second_set, {15, 10})},
      {"workspace redrawn", DrawWorkspace, {}},
      {"password gate set", [] { ShowLegendSet(1); }, first_set},
      {"information box set over it", [] { ShowLegendSet(4); }, with(first_set, {10, 1})},
      {"workspace redrawn again", DrawWorkspace, {}},
  };
  for (const bool log_on : {true, false}) {
    // One session serves all steps of a layout; a new one for each step would lose the highlights
    // that should add up.
    Session session;
    session.OpenGraphics(log_on);
    for (const Step& step : steps) {
      SCOPED_TRACE(LayoutName(log_on) + " layout, " + step.what);
      step.draw();
      ExpectLegend(step.highlighted);
    }
  }
}

TEST(LegendTest, UnknownSetsAndEntriesChangeNothing) {
  Session session;
  session.OpenGraphics(true);
  DrawWorkspace();
  ShowLegendSet(2);
  // A copy is needed because the calls below draw on this same screen.
  const std::vector<std::uint8_t> before(Screen().Pixels().begin(), Screen().Pixels().end());
  // 5 and 16 are the first values past the sets 0 to 4 and the entries 0 to 15; 255 is the largest
  // a byte can hold.
  for (const std::uint8_t set : {5, 6, 128, 255}) ShowLegendSet(set);
  for (const std::uint8_t entry : {16, 17, 100, 255}) DrawLegendEntry(entry);
  EXPECT_TRUE(std::ranges::equal(Screen().Pixels(), before));
}

}  // namespace
}  // namespace velmora
