/*
 * Checks the reading of text back from a frame, both on whole program screens and on small frames
 * drawn by hand. The table tests run a script in a Session and compare the page that PlainText
 * lays out with the rows above the legend, the legend and the rows below it. The ScreenTextTest
 * cases draw into a Framebuffer and look at the lines themselves, each with its place, colour and
 * text, to pin down what hides a glyph and what carries it along with a copied block. The last
 * test gives PlainText lines made by hand, to check how it forms rows and columns.
 */
#include "gfx/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session.h"

namespace velmora {
namespace {

// One screen and the text it must give. The two parts around the legend are compared exactly, so
// each blank that places a text and each line end counts.
struct ScreenCase {
  const char* name;
  const char* password;
  bool log_on;
  int records;
  const char* script;  // the screen is the last shot's, else the last frame
  // The rows above and below the legend's two rows, which every screen shows.
  const char* above_legend;
  const char* below_legend;
  // Most cases leave this out and share one start time, which is why their clocks agree; the night
  // case sets its own.
  LocalTime start = kDefaultStart;
};

// The arrows are written as escapes but compared as the characters PlainText returns. Both rows
// end in a line break, so the three parts can simply be joined.
constexpr const char* kLegend =
    "    Esc Zrusit  Enter  Potvrdit  A-Z,a-z   0-9   \u2192\u2190   \u2191\u2193   F7 Tisk  F9 "
    "Vlozit\n"
    "    F1 Napoveda F2 Uloz F3 Otevri F4 Najdi F5 Kopie F6 CFG F8 Vymaz F10 Konec\n";

// No leading zeros, so in text order ZAZNAM10.DAT comes before ZAZNAM2.DAT, the order the listing
// cases expect.
std::string RecordName(int number) {
  return "ZAZNAM" + std::to_string(number) + ".DAT";
}

class ScreenTextTableTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTextTableTest, ReadsEveryLineOfTheScreen) {
  const ScreenCase& screen = GetParam();
  // The start time is given when the Session is made, and the configuration and records are
  // written before the script runs, as the first screen already depends on all three.
  Session session(screen.start);
  session.WriteConfig(screen.password, screen.log_on);
  for (int number = 1; number <= screen.records; ++number) session.AddRecord(RecordName(number));
  session.Run(screen.script);
  // LastWrongPassword takes no shot: after its third Enter the program announces its end, and that
  // final screen is read from the last frame. Calling back() without this test would be undefined
  // there.
  const auto& shots = session.Host().Shots();
  const std::vector<TextLine> lines =
      ReadScreenText(shots.empty() ? session.Host().LastFrame() : shots.back().frame);
  EXPECT_EQ(PlainText(lines), std::string(screen.above_legend) + kLegend + screen.below_legend);
}

// The raw strings begin right after the opening bracket, so the blanks of the first row count as
// well. The clock reads 09:05:07 unless the script waits; after wait:1500 it reads 09:05:08. The
// listing runs down its columns, seven rows by five, so of 36 records the last in text order,
// ZAZNAM9.DAT, is left out and >>> takes its place as a sign of more.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenTextTableTest,
    ::testing::Values(
        ScreenCase{"GateWithStars", "Heslo7", true, 0, "type:abc shot:screen",
                   R"(                              Zadejte vstupni heslo
                                       ***
)",
                   R"(1: Zobrazovani prikazu aktivni
2: Heslo aktivni
)"},
        ScreenCase{"WrongPassword", "Heslo7", true, 0, "type:abc Enter shot:screen",
                   R"(                              Zadejte vstupni heslo
                                  Chybne heslo!
)",
                   R"(1: Zobrazovani prikazu aktivni
2: Heslo aktivni
)"},
        ScreenCase{"LastWrongPassword", "Heslo7", true, 0,
                   "type:x Enter Space Enter Space Enter Space",
                   R"(                              Zadejte vstupni heslo
                               Konec programu ...
)",
                   R"(1: Zobrazovani prikazu aktivni
2: Heslo aktivni
)"},
        ScreenCase{"MainMenuLog", "", true, 0, "wait:1500 shot:screen",
                   R"(  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni   █  09:05:08
)",
                   R"(1: Zobrazovani prikazu aktivni
2: Heslo neaktivni
3: Vstup do programu: 5.3.2002 (Utery)
4: Zobrazeno hlavni menu
)"},
        ScreenCase{"MainMenuListing", "", false, 36, "shot:screen",
                   R"(  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni   █  09:05:07
)",
                   R"(   ZAZNAM1.DAT    ZAZNAM16.DAT   ZAZNAM22.DAT   ZAZNAM29.DAT   ZAZNAM35.DAT
   ZAZNAM10.DAT   ZAZNAM17.DAT   ZAZNAM23.DAT   ZAZNAM3.DAT    ZAZNAM36.DAT
   ZAZNAM11.DAT   ZAZNAM18.DAT   ZAZNAM24.DAT   ZAZNAM30.DAT   ZAZNAM4.DAT
   ZAZNAM12.DAT   ZAZNAM19.DAT   ZAZNAM25.DAT   ZAZNAM31.DAT   ZAZNAM5.DAT
   ZAZNAM13.DAT   ZAZNAM2.DAT    ZAZNAM26.DAT   ZAZNAM32.DAT   ZAZNAM6.DAT
   ZAZNAM14.DAT   ZAZNAM20.DAT   ZAZNAM27.DAT   ZAZNAM33.DAT   ZAZNAM7.DAT
   ZAZNAM15.DAT   ZAZNAM21.DAT   ZAZNAM28.DAT   ZAZNAM34.DAT   ZAZNAM8.DAT >>>
)"},
        // At night the clock's block is shaded; the shade drawn over it is read.
        ScreenCase{"MainMenuAtNight", "", true, 0, "shot:screen",
                   R"(  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni   ▓  23:40:07
)",
                   R"(1: Zobrazovani prikazu aktivni
2: Heslo neaktivni
3: Vstup do programu: 5.3.2002 (Utery)
4: Zobrazeno hlavni menu
)",
                   LocalTime{2002, 3, 5, 2, 23, 40, 7, 0}},
        ScreenCase{"EmptyListing", "", false, 0, "shot:screen",
                   R"(  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni   █  09:05:07
)",
                   R"(   ..
)"},
        ScreenCase{"Submenu", "", true, 0, "i shot:screen",
                   R"(  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni   █  09:05:07
                                            Napoveda
                                            O programu
                                            Autor
)",
                   R"(1: Zobrazovani prikazu aktivni
2: Heslo neaktivni
3: Vstup do programu: 5.3.2002 (Utery)
4: Zobrazeno hlavni menu
5: Vyvolani podmenu Informace
)"},
        ScreenCase{"AboutBox", "", true, 0, "i o shot:screen",
                   R"(  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni
                              Informace o programu
                                   Velmora II
                             Naprogramovano v jazyce
                                 C++ (prekladac)
                             s knihovnou (zkusebni)
                                    Dorvanex
                              www.dorvanex.example
)",
                   R"(1: Zobrazovani prikazu aktivni
2: Heslo neaktivni
3: Vstup do programu: 5.3.2002 (Utery)
4: Zobrazeno hlavni menu
5: Vyvolani podmenu Informace
6: Informace o programu
)"},
        ScreenCase{"AuthorBox", "", false, 3, "i Down Down Enter shot:screen",
                   R"(  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni
                              Informace o autorovi
                                     Tavrin
                                    Lipova 12
                                 110 00 Praha 1
                               Hlavni mesto Praha
                                tel. 555 123 456
                             tavrin@dorvanex.example
)",
                   R"(   ZAZNAM1.DAT
   ZAZNAM2.DAT
   ZAZNAM3.DAT
)"},
        ScreenCase{"ExitQuestion", "", true, 0, "F10 shot:screen",
                   R"(  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni
                                Opravdu ukoncit?
                                      [A/N]
)",
                   R"(1: Zobrazovani prikazu aktivni
2: Heslo neaktivni
3: Vstup do programu: 5.3.2002 (Utery)
4: Zobrazeno hlavni menu
5: Volba ukonceni programu ...
)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Small frames drawn directly: where a glyph is, what hides it, what brings it back.
class ScreenTextTest : public ::testing::Test {
 protected:
  // The colour is set on each call, so a test never depends on the colour of an earlier Write.
  void Write(int x, int y, int color, const Text& text) {
    frame_.SetColor(color);
    frame_.OutTextXY(x, y, text);
  }
  // Both corners are inclusive: 96 to 103 is eight pixels, the width of one glyph.
  void Fill(int x1, int y1, int x2, int y2, int pattern, int color) {
    frame_.SetFillStyle(pattern, color);
    frame_.Bar(x1, y1, x2, y2);
  }
  std::vector<TextLine> Lines() const { return ReadScreenText(frame_); }

  // Each test gets a new fixture and so a new frame. Tests that draw several pictures in a loop
  // call Reset between them.
  Framebuffer frame_;
};

TEST_F(ScreenTextTest, ReadsLinesWithPlaceAndColourOnAnyFillAtAnyPixel) {
  Fill(0, 0, 639, 479, 9, 1);  // an interleaved fill beneath everything
  // "Hot " takes four cells of 8 pixels from x 13, so "key" at 45 follows it directly. They are
  // still two lines, since their colours differ, and the blank at the end of "Hot " is dropped.
  Write(13, 5, 14, "Hot ");
  Write(45, 5, 15, "key");
  // The two leading blanks are dropped and the start moves with them, to 3 + 2 * 8 = 19. The
  // double blank inside the text is kept.
  Write(3, 301, 4, "  two  words ");
  EXPECT_EQ(Lines(), (std::vector<TextLine>{
                         {13, 5, 14, "Hot"}, {45, 5, 15, "key"}, {19, 301, 4, "two  words"}}));
  // Columns are x / 8 rounded to the nearest: 13 gives 2, 45 gives 6 and 19 gives 2.
  EXPECT_EQ(PlainText(Lines()), "  Hot key\n  two  words\n");
}

// The same text lies one pixel further right and down in the second colour. Both orders of dark
// and bright are tried, so the answer must follow the order of drawing and not which colour is the
// brighter.
TEST_F(ScreenTextTest, ShadowedTextReadsOnceInTheColourDrawnLast) {
  for (const bool dark_first : {true, false}) {
    frame_.Reset();
    Write(100, 100, dark_first ? 4 : 12, "Opravdu ukoncit?");
    Write(101, 101, dark_first ? 12 : 4, "Opravdu ukoncit?");
    EXPECT_EQ(Lines(),
              (std::vector<TextLine>{
                  {101, 101, static_cast<std::uint8_t>(dark_first ? 12 : 4), "Opravdu ukoncit?"}}))
        << dark_first;
  }
}

TEST_F(ScreenTextTest, WhatIsDrawnOverAGlyphHidesItWhateverItsColour) {
  // Colour 15 is the text's own. The pixels of the strokes under "c" then still have the right
  // colour, yet the glyph must count as hidden.
  for (const int cover : {0, 2, 15}) {
    frame_.Reset();
    Write(80, 40, 15, "abcdef");
    // The third glyph begins at 80 + 2 * 8 = 96. Losing it splits the text in two, with "def"
    // starting at 104.
    Fill(96, 40, 103, 47, 1, cover);  // over "c" alone
    EXPECT_EQ(Lines(), (std::vector<TextLine>{{80, 40, 15, "ab"}, {104, 40, 15, "def"}})) << cover;
  }
  // A line of the text's colour beside its strokes leaves it readable.
  frame_.Reset();
  Write(80, 40, 15, "ab");
  // Row 47 is the last of the eight pixel rows of both cells, so the bar enters the glyphs' cells
  // and still hides neither of them.
  Fill(80, 47, 95, 47, 1, 15);
  EXPECT_EQ(Lines(), (std::vector<TextLine>{{80, 40, 15, "ab"}}));
}

TEST_F(ScreenTextTest, TextComesBackWithTheBlockThatHeldIt) {
  Write(16, 16, 15, "log line");
  // The block spans rows 10 to 30 and so holds the text's rows 16 to 23 completely.
  std::vector<std::uint8_t> block(Framebuffer::ImageSize(0, 10, 200, 30));
  frame_.GetImage(0, 10, 200, 30, block);
  Fill(0, 0, 639, 100, 1, 0);
  // Makes sure that the text is really gone, so what is found afterwards can only have come with
  // the block.
  EXPECT_TRUE(Lines().empty());
  // The text lay 6 rows below the top of the block, hence 210 + 6 = 216.
  frame_.PutImage(0, 210, block);  // moved down by 200, as the log scrolls
  EXPECT_EQ(Lines(), (std::vector<TextLine>{{16, 216, 15, "log line"}}));
  // A block changed since it was taken carries no text.
  block[40] ^= 0x11;
  frame_.PutImage(0, 300, block);
  EXPECT_EQ(Lines(), (std::vector<TextLine>{{16, 216, 15, "log line"}}));
}

// The block's pixels under a full stop may be of its colour without being
// one: here all but one pixel of the cell.
TEST_F(ScreenTextTest, ABlockPutOverTextLeavesOnlyTheTextItHeld) {
  // Builds a cell of the text's colour 4 with a single pixel of colour 1 in its top left corner.
  // Put over the full stop, it leaves the pixels of the stop in the colour they had, so a reader
  // that only compares colours would still see it.
  Fill(300, 300, 307, 307, 1, 4);
  Fill(300, 300, 300, 300, 1, 1);
  std::vector<std::uint8_t> block(Framebuffer::ImageSize(300, 300, 307, 307));
  frame_.GetImage(300, 300, 307, 307, block);
  Write(100, 100, 4, ".");
  Write(108, 100, 4, "x");
  // Fatal, because the check after PutImage only means something if the stop could be read before.
  ASSERT_EQ(Lines(), (std::vector<TextLine>{{100, 100, 4, ".x"}}));
  frame_.PutImage(100, 100, block);
  EXPECT_EQ(Lines(), (std::vector<TextLine>{{108, 100, 4, "x"}}));
}

TEST_F(ScreenTextTest, CodePageCharactersComeBackAsUnicode) {
  // Each byte stands for one character of the old code page and comes back as one Unicode
  // character. That includes \x10, a control code in ASCII but an arrow on the screen.
  Write(0, 0, 7, Text("\xC9\xCD\xBB \x10 \xDB\xB2 \x82\xE1"));
  EXPECT_EQ(PlainText(Lines()), "╔═╗ ► █▓ éß\n");
}

// Half a glyph is 4 pixels. The line at y 3 still joins the row that starts at 0, the one at 4
// begins a new row, and 11 is 7 below that and begins another. The order of the input does not
// matter: rows come out from top to bottom, and lines within a row from left to right.
TEST(PlainTextTest, RowsGatherLinesStartingLessThanHalfAGlyphApart) {
  const std::vector<TextLine> lines = {{0, 11, 1, "below"}, {200, 0, 2, "right"},
                                       {8, 3, 3, "left"},   {48, 0, 4, "mid"},
                                       {74, 0, 6, "x"},     {0, 4, 5, "next"}};
  // "x" starts 2 pixels after "mid": no blank between them.
  EXPECT_EQ(PlainText(lines), " left midx" + std::string(15, ' ') + "right\nnext\nbelow\n");
}

}  // namespace
}  // namespace velmora
