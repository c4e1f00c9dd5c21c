/*
 * Draws the workspace in a scripted session and reads the result back from the screen's pixels, as
 * text or as single colours. A test first puts record files in the session's directory, then opens
 * graphics in the listing layout (false) or the log layout (true), and only then calls
 * DrawWorkspace, which reads the directory. The screen and the DialogActive flag are global, so
 * the order of these calls decides what is seen.
 */
#include "screen/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "screen/legend.h"
#include "screen/message_log.h"
#include "screen/primitives.h"
#include "support/golden.h"
#include "support/layout_names.h"
#include "support/screen_reading.h"
#include "support/session.h"

namespace velmora {
namespace {

// The first and the last row both hold a name, hence the added one; with the seven rows the tests
// expect, 35 names make five columns.
constexpr int kNamesPerColumn = (kListingBottom - kListingTop) / kListingRowStep + 1;
// Names stand vertically centred on their row.
constexpr int kFirstNameTop = kListingTop - 4;

// The name in listing slot `slot` (0-based), light grey.
std::string ListedName(int slot) {
  // Slots run down a column before moving right: with seven to a column, slot 8 is the second name
  // of the second column.
  return ReadText(Screen(), kListingLeft + kListingColumnStep * (slot / kNamesPerColumn),
                  kFirstNameTop + kListingRowStep * (slot % kNamesPerColumn), 12, kLightGray);
}

// Stops at the first empty slot, so names after a gap would not be reported.
std::string ListedNames() {
  std::vector<std::string> names;
  for (int slot = 0; slot < 35; ++slot) {
    const std::string name = ListedName(slot);
    if (name.empty()) break;
    names.push_back(name);
  }
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

// Shares its place with the first name and is told apart by colour: white here, light grey for a
// name.
std::string EmptyMark() {
  return ReadText(Screen(), kListingLeft, kFirstNameTop, 2, kWhite);
}
std::string MoreMark() {
  return ReadText(Screen(), kListingMore.x, kListingMore.y - 4, 3, kWhite);
}

// Twelve characters, the longest a short name can be.
std::string RecordName(int number) {
  // The zero padding keeps the names equally long and makes their alphabetical order the numeric
  // one, so slot n can be expected to hold number n + 1.
  char name[32];
  std::snprintf(name, sizeof name, "RECORD%02d.DAT", number);
  return name;
}

TEST(WorkspaceTest, ListingFillsColumnsOfSevenUpTo35Names) {
  struct Case {
    const char* label;
    bool directory;
    int files;
  };
  // The counts sit on both sides of each limit: 7 and 8 for a column, 35 and 36 for the whole
  // listing. A missing directory must look the same as an empty one.
  const std::vector<Case> cases = {
      {"no ZAZNAMY directory", false, 0},
      {"empty directory", true, 0},
      {"one column", true, 7},
      {"second column begun", true, 8},
      {"full listing", true, 35},
      {"one name left unshown", true, 36},
  };
  for (const Case& listing : cases) {
    SCOPED_TRACE(listing.label);
    Session session;
    if (listing.directory) std::filesystem::create_directory(session.Dir() / "ZAZNAMY");
    for (int number = 1; number <= listing.files; ++number) session.AddRecord(RecordName(number));
    session.OpenGraphics(false);
    DrawWorkspace();

    const int shown = std::min(listing.files, 35);
    for (int slot = 0; slot < shown; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      EXPECT_EQ(ListedName(slot), RecordName(slot + 1));
    }
    // A full listing has no next slot; reading one would look in a sixth column.
    if (shown < 35) {
      EXPECT_EQ(ListedName(shown), "");
    }
    EXPECT_EQ(EmptyMark(), listing.files == 0 ? ".." : "");
    EXPECT_EQ(MoreMark(), listing.files > 35 ? ">>>" : "");
  }
}

TEST(WorkspaceTest, ListingShowsOrdinaryFilesByTheirShortNames) {
  Session session;
  session.AddRecord("Zapis z porady.txt");
  session.AddRecord("zapis z porady 2.txt");
  session.AddRecord("kratky.txt");
  session.AddRecord(".skryty.txt");
  std::filesystem::create_directory(session.Dir() / "ZAZNAMY" / "ARCHIV");
  session.OpenGraphics(false);
  DrawWorkspace();
  // The subdirectory and the dot-file are missing and the rest is sorted. The check cannot tell
  // which long name received ~1 and which ~2.
  EXPECT_EQ(ListedNames(), "KRATKY.TXT ZAPISZ~1.TXT ZAPISZ~2.TXT");
  EXPECT_EQ(EmptyMark(), "");
}

TEST(WorkspaceTest, EveryRedrawListsTheDirectoryAfresh) {
  Session session;
  session.AddRecord("prvni.txt");
  session.OpenGraphics(false);
  DrawWorkspace();
  EXPECT_EQ(ListedNames(), "PRVNI.TXT");
  session.AddRecord("druhy.txt");
  // Without a redraw the new file must not appear, which shows that the screen is read and not the
  // directory.
  EXPECT_EQ(ListedNames(), "PRVNI.TXT");
  DrawWorkspace();
  EXPECT_EQ(ListedNames(), "DRUHY.TXT PRVNI.TXT");
  std::filesystem::remove(session.Dir() / "ZAZNAMY" / "prvni.txt");
  std::filesystem::remove(session.Dir() / "ZAZNAMY" / "druhy.txt");
  DrawWorkspace();
  EXPECT_EQ(ListedNames(), "");
  EXPECT_EQ(EmptyMark(), "..");
}

// With 36 files one picture covers all the columns and the mark for names left out.
TEST(WorkspaceTest, ListingOf36FilesMatchesGolden) {
  Session session;
  for (int number = 1; number <= 36; ++number) session.AddRecord(RecordName(number));
  session.OpenGraphics(false);
  DrawWorkspace();
  EXPECT_TRUE(MatchesGolden("listing_36_files", Screen()));
}

// A dialog's box inside the work panel, and in the listing layout something
// over the listing box, in a colour the workspace never uses there.
constexpr int kDialogX = 320;
constexpr int kDialogY = 200;
// Bar includes both corners, so the box runs from 300 to 340 across and from 180 to 220 down, 41
// pixels each way.
constexpr int kDialogHalf = 20;
constexpr int kListingX = 300;
constexpr int kListingY = 440;
constexpr std::uint8_t kDialogColor = kRed;

void PaintOverTheWorkspace(bool log_on) {
  SetFillStyle(1, kDialogColor);
  Bar(kDialogX - kDialogHalf, kDialogY - kDialogHalf, kDialogX + kDialogHalf,
      kDialogY + kDialogHalf);
  // The log layout has no listing box whose redrawing would cover this patch.
  if (!log_on) Bar(kListingX - 5, kListingY - 5, kListingX + 5, kListingY + 5);
}

TEST(WorkspaceTest, DialogActiveKeepsThePanelOnlyInTheListingLayout) {
  struct Case {
    bool log_on;
    bool dialog_active;
    bool panel_repainted;
  };
  // The panel is kept in one combination only, listing layout with DialogActive set; in the log
  // layout the flag makes no difference.
  const std::vector<Case> cases = {
      {false, false, true},
      {false, true, false},
      {true, false, true},
      {true, true, true},
  };
  for (const Case& redraw : cases) {
    SCOPED_TRACE(LayoutName(redraw.log_on) + " layout, DialogActive " +
                 (redraw.dialog_active ? "set" : "clear"));
    Session session;
    session.AddRecord("prvni.txt");
    session.OpenGraphics(redraw.log_on);
    DrawWorkspace();
    LogMessage("Zprava pred dialogem");
    // Copied after the message was logged but before the legend and the patches change the screen,
    // so it is what a full redraw must restore.
    const auto drawn = std::make_unique<Framebuffer>(Screen());
    ShowLegendSet(3);
    PaintOverTheWorkspace(redraw.log_on);

    // Set only now, so that the first drawing above is not the one under test.
    DialogActive = redraw.dialog_active;
    DrawWorkspace();
    EXPECT_EQ(Screen().At(kDialogX, kDialogY),
              redraw.panel_repainted ? drawn->At(kDialogX, kDialogY) : kDialogColor);
    if (redraw.log_on) {
      EXPECT_EQ(LogRows(Screen())[8], "1: Zprava pred dialogem");
    } else {
      EXPECT_EQ(Screen().At(kListingX, kListingY), 0);
      EXPECT_EQ(ListedNames(), "PRVNI.TXT");
    }
    // The legend is dimmed again: the whole screen is what the first drawing
    // left, apart from the dialog's box where the panel was kept.
    const auto expected = std::make_unique<Framebuffer>(*drawn);
    // Both loops include their ends to cover exactly the pixels Bar painted.
    if (!redraw.panel_repainted) {
      for (int y = kDialogY - kDialogHalf; y <= kDialogY + kDialogHalf; ++y) {
        for (int x = kDialogX - kDialogHalf; x <= kDialogX + kDialogHalf; ++x) {
          expected->Put(x, y, kDialogColor);
        }
      }
    }
    EXPECT_TRUE(std::ranges::equal(Screen().Pixels(), expected->Pixels()));
  }
}

TEST(WorkspaceTest, LogLayoutLeavesTheStripBelowThePanelAlone) {
  Session session;
  session.OpenGraphics(true);
  SetFillStyle(1, kMagenta);
  // Painted before the drawing, so whatever DrawWorkspace puts in the strip replaces the magenta.
  // The fill starts two rows below y2 because the panel's outer line takes the row between.
  Bar(0, kWorkPanelLog.y2 + 2, 639, 479);
  DrawWorkspace();
  const int strip_bottom = kLogFirstRowTop + kLogRowStep * kLogRowCount;
  for (int y = kLogFirstRowTop; y <= strip_bottom; ++y) {
    for (int x = kLogLeft; x <= kLogRight; ++x) {
      // Stops at the first wrong pixel instead of reporting thousands of them.
      ASSERT_EQ(Screen().At(x, y), kMagenta) << x << ", " << y;
    }
  }
  // The panel ends with its light-grey edge and a dark-grey outer line below.
  EXPECT_EQ(Screen().At(320, kWorkPanelLog.y2), kLightGray);
  EXPECT_EQ(Screen().At(320, kWorkPanelLog.y2 + 1), kDarkGray);
  EXPECT_EQ(Screen().At(320, kWorkPanelLog.y2 + 2), kMagenta);
}

}  // namespace
}  // namespace velmora
