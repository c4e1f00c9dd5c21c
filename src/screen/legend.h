#pragma once

#include <cstdint>

namespace velmora {

// All sixteen key hints in their dimmed form.
void DrawDimmedLegend();

// One hint highlighted: the key text, then its description; above 15 nothing.
void DrawLegendEntry(std::uint8_t index);

// The hints of one screen highlighted, added to those already shown:
// 0 exit question, 1 password gate, 2 main menu, 3 submenu, 4 information box.
void ShowLegendSet(std::uint8_t set);

}  // namespace velmora
