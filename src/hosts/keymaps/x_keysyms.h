/*
 * 32-bit constants to compare with the keysym of a key press. The translation's table pairs some
 * with PC make codes, and Pause, Cancel and Break are tested apart from it; a press with any other
 * symbol is placed by its key code alone.
 */
#pragma once

#include <cstdint>

namespace velmora {

// The X key symbols the X11 key map and its tests name, as X11/keysymdef.h
// numbers them (the map knows no X header; the X11 host checks each against
// X's own at compile time, hosts/x11/x_keyboard.cpp).
inline constexpr std::uint32_t kXkEscape = 0xFF1B;
inline constexpr std::uint32_t kXkReturn = 0xFF0D;
// Shares make code 28 with Return; only the extended flag in its table row tells the two apart.
inline constexpr std::uint32_t kXkKpEnter = 0xFF8D;
inline constexpr std::uint32_t kXkBackSpace = 0xFF08;
inline constexpr std::uint32_t kXkTab = 0xFF09;
inline constexpr std::uint32_t kXkIsoLeftTab = 0xFE20;
inline constexpr std::uint32_t kXkSpace = 0x0020;
inline constexpr std::uint32_t kXkF1 = 0xFFBE;
inline constexpr std::uint32_t kXkF2 = 0xFFBF;
inline constexpr std::uint32_t kXkF3 = 0xFFC0;
inline constexpr std::uint32_t kXkF4 = 0xFFC1;
inline constexpr std::uint32_t kXkF5 = 0xFFC2;
inline constexpr std::uint32_t kXkF6 = 0xFFC3;
inline constexpr std::uint32_t kXkF7 = 0xFFC4;
inline constexpr std::uint32_t kXkF8 = 0xFFC5;
inline constexpr std::uint32_t kXkF9 = 0xFFC6;
inline constexpr std::uint32_t kXkF10 = 0xFFC7;
// The symbols run on from F10, but the make codes jump from 68 to 87, so no single offset links
// them.
inline constexpr std::uint32_t kXkF11 = 0xFFC8;
inline constexpr std::uint32_t kXkF12 = 0xFFC9;
inline constexpr std::uint32_t kXkPrint = 0xFF61;
// A break only with Ctrl held, while Cancel and Break are one under any modifiers.
inline constexpr std::uint32_t kXkPause = 0xFF13;
inline constexpr std::uint32_t kXkCancel = 0xFF69;
inline constexpr std::uint32_t kXkBreak = 0xFF6B;
// For the cursor block the key code is tried first; the symbol decides only when no place matched.
inline constexpr std::uint32_t kXkHome = 0xFF50;
inline constexpr std::uint32_t kXkLeft = 0xFF51;
inline constexpr std::uint32_t kXkUp = 0xFF52;
inline constexpr std::uint32_t kXkRight = 0xFF53;
inline constexpr std::uint32_t kXkDown = 0xFF54;
inline constexpr std::uint32_t kXkPrior = 0xFF55;
inline constexpr std::uint32_t kXkNext = 0xFF56;
inline constexpr std::uint32_t kXkEnd = 0xFF57;
inline constexpr std::uint32_t kXkInsert = 0xFF63;
inline constexpr std::uint32_t kXkDelete = 0xFFFF;
inline constexpr std::uint32_t kXkKpHome = 0xFF95;
inline constexpr std::uint32_t kXkKpEnd = 0xFF9C;
inline constexpr std::uint32_t kXkKpBegin = 0xFF9D;
inline constexpr std::uint32_t kXkKpInsert = 0xFF9E;
inline constexpr std::uint32_t kXkKpDelete = 0xFF9F;
inline constexpr std::uint32_t kXkKpMultiply = 0xFFAA;
inline constexpr std::uint32_t kXkKpDivide = 0xFFAF;
inline constexpr std::uint32_t kXkShiftL = 0xFFE1;
inline constexpr std::uint32_t kXkCapsLock = 0xFFE5;
inline constexpr std::uint32_t kXkDeadAcute = 0xFE51;
inline constexpr std::uint32_t kXkOdiaeresis = 0x00F6;
// At 0x80 or above, LetterOf takes the US letter of the place: 0x06CA on the Q key gives 'q'.
inline constexpr std::uint32_t kXkCyrillicShorti = 0x06CA;
inline constexpr std::uint32_t kXkCyrillicEs = 0x06D3;

}  // namespace velmora
