/*
 * Draws the key hints from one table of positions, texts and colours, either all dimmed or chosen
 * ones in their own colours. The other tables hold only indices into it, and each text goes
 * through DrawLegendText to DrawShadowText. Nothing is erased here, so hints drawn earlier stay on
 * the screen.
 */
#include "screen/legend.h"

#include <array>
#include <vector>

#include "gfx/palette.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

// The colour is used only for the highlighted form; the dimmed form keeps the position and pass
// order but replaces the colour.
struct LegendText {
  const char* text = nullptr;  // null: the entry has no such text
  int x = 0;
  int y = 0;
  bool order = false;
  std::uint8_t color = 0;
};

struct LegendEntry {
  LegendText key;
  LegendText description;
};

constexpr std::uint8_t kDimmedColor = kDarkGray;

// An entry's position is its number in kDimmedOrder, in kLegendSets and for callers of
// DrawLegendEntry, so moving one means renumbering all of these. An empty second part means a key
// without a description.
constexpr std::array<LegendEntry, 16> kLegend = {{
    {{"F10", 540, 390, true, kYellow}, {"Konec", 570, 390, false, kWhite}},
    {{"F1", 30, 390, true, kYellow}, {"Napoveda", 50, 390, false, kWhite}},
    {{"F2", 130, 390, true, kYellow}, {"Uloz", 150, 390, false, kWhite}},
    {{"F3", 190, 390, true, kYellow}, {"Otevri", 210, 390, false, kWhite}},
    {{"F4", 270, 390, true, kYellow}, {"Najdi", 290, 390, false, kWhite}},
    {{"F5", 340, 390, true, kYellow}, {"Kopie", 360, 390, false, kWhite}},
    {{"F6", 410, 390, true, kYellow}, {"CFG", 430, 390, false, kWhite}},
    {{"F7", 470, 375, true, kYellow}, {"Tisk", 490, 375, false, kWhite}},
    {{"F8", 465, 390, true, kYellow}, {"Vymaz", 485, 390, false, kWhite}},
    {{"F9", 540, 375, true, kYellow}, {"Vlozit", 560, 375, false, kWhite}},
    {{"Esc", 30, 375, true, kLightBlue}, {"Zrusit", 60, 375, true, kWhite}},
    {{"Enter", 130, 375, true, kLightBlue}, {"Potvrdit", 180, 375, true, kWhite}},
    {{"A-Z,a-z", 260, 375, true, kLightBlue}, {}},
    {{"0-9", 340, 375, true, kLightBlue}, {}},
    {{"\x1A\x1B", 390, 375, true, kLightBlue}, {}},  // right and left arrows
    {{"\x18\x19", 430, 375, true, kLightBlue}, {}},  // up and down arrows
}};

// Drawing order, with each index once; F10 (0) comes after F9 (9). DrawDimmedLegend does not check
// the range, so the values must stay below 16.
constexpr std::array<std::uint8_t, 16> kDimmedOrder = {1, 2, 3,  4,  5,  6,  7,  8,
                                                       9, 0, 10, 11, 12, 13, 14, 15};

// The outer position is the set number: set 4 is {10, 1}, Esc and then F1.
const std::array<std::vector<std::uint8_t>, 5> kLegendSets = {{
    {12},
    {12, 13, 11},
    {1, 3, 4, 6, 0, 11, 14, 12},
    {15, 11, 10, 12, 14, 1, 3, 4, 6, 0},
    {10, 1},
}};

void DrawLegendText(const LegendText& text, std::uint8_t color) {
  // The null test lets both callers pass a missing description without checking it.
  if (text.text != nullptr) DrawShadowText(text.x, text.y, text.text, text.order, color);
}

}  // namespace

void DrawDimmedLegend() {
  for (const std::uint8_t index : kDimmedOrder) {
    DrawLegendText(kLegend[index].key, kDimmedColor);
    DrawLegendText(kLegend[index].description, kDimmedColor);
  }
}

void DrawLegendEntry(std::uint8_t index) {
  if (index >= kLegend.size()) return;
  DrawLegendText(kLegend[index].key, kLegend[index].key.color);
  DrawLegendText(kLegend[index].description, kLegend[index].description.color);
}

void ShowLegendSet(std::uint8_t set) {
  if (set >= kLegendSets.size()) return;
  for (const std::uint8_t index : kLegendSets[set]) DrawLegendEntry(index);
}

}  // namespace velmora
