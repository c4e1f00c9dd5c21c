/*
 * Gives the key map SDL's numbers as plain constants in three groups that must not be mixed: scan
 * codes for places, key codes for meanings and bits for the modifiers. A press carries one number
 * of each of the first two, and sdl_keys.cpp compares each with its own group. Key codes for keys
 * without an ASCII character are computed from the scan codes by SdlKeycodeOf, so a scan code's
 * value reaches both groups. The numbers are SDL's and not the PC keyboard's, which sdl_keys.cpp
 * pairs with them in its tables.
 */
#pragma once

#include <cstdint>

namespace velmora {

// SDL 2's key numbers, as its headers give them, for the SDL host's key map
// (sdl_keys.h), which knows no SDL header. The SDL host checks each against
// SDL's own at compile time (hosts/sdl/sdl_key_codes_check.cpp).

// SDL_Scancode: a key by its place, named after a US keyboard's key there.
inline constexpr std::int32_t kSdlScancodeA = 4;
// The letters run without a gap from A (4) to Z (29). LetterOf in sdl_keys.cpp depends on that: it
// adds the distance from A to 'a', so scan code 6 gives 'a' + 2, which is 'c'.
inline constexpr std::int32_t kSdlScancodeB = 5;
inline constexpr std::int32_t kSdlScancodeC = 6;
inline constexpr std::int32_t kSdlScancodeD = 7;
inline constexpr std::int32_t kSdlScancodeE = 8;
inline constexpr std::int32_t kSdlScancodeF = 9;
inline constexpr std::int32_t kSdlScancodeG = 10;
inline constexpr std::int32_t kSdlScancodeH = 11;
inline constexpr std::int32_t kSdlScancodeI = 12;
inline constexpr std::int32_t kSdlScancodeJ = 13;
inline constexpr std::int32_t kSdlScancodeK = 14;
inline constexpr std::int32_t kSdlScancodeL = 15;
inline constexpr std::int32_t kSdlScancodeM = 16;
inline constexpr std::int32_t kSdlScancodeN = 17;
inline constexpr std::int32_t kSdlScancodeO = 18;
inline constexpr std::int32_t kSdlScancodeP = 19;
inline constexpr std::int32_t kSdlScancodeQ = 20;
inline constexpr std::int32_t kSdlScancodeR = 21;
inline constexpr std::int32_t kSdlScancodeS = 22;
inline constexpr std::int32_t kSdlScancodeT = 23;
inline constexpr std::int32_t kSdlScancodeU = 24;
inline constexpr std::int32_t kSdlScancodeV = 25;
inline constexpr std::int32_t kSdlScancodeW = 26;
inline constexpr std::int32_t kSdlScancodeX = 27;
inline constexpr std::int32_t kSdlScancodeY = 28;
inline constexpr std::int32_t kSdlScancodeZ = 29;
// The digits run in the order of the keyboard's row, not by value: 1 to 9 are 30 to 38 and 0 comes
// last as 39, so subtracting kSdlScancode0 does not give a digit.
inline constexpr std::int32_t kSdlScancode1 = 30;
inline constexpr std::int32_t kSdlScancode2 = 31;
inline constexpr std::int32_t kSdlScancode3 = 32;
inline constexpr std::int32_t kSdlScancode4 = 33;
inline constexpr std::int32_t kSdlScancode5 = 34;
inline constexpr std::int32_t kSdlScancode6 = 35;
inline constexpr std::int32_t kSdlScancode7 = 36;
inline constexpr std::int32_t kSdlScancode8 = 37;
inline constexpr std::int32_t kSdlScancode9 = 38;
inline constexpr std::int32_t kSdlScancode0 = 39;
// Only the window's commands look at this place; a stroke for the program finds Enter by its key
// code, kSdlKeyReturn.
inline constexpr std::int32_t kSdlScancodeReturn = 40;
inline constexpr std::int32_t kSdlScancodeEscape = 41;
inline constexpr std::int32_t kSdlScancodeBackspace = 42;
inline constexpr std::int32_t kSdlScancodeTab = 43;
inline constexpr std::int32_t kSdlScancodeSpace = 44;
inline constexpr std::int32_t kSdlScancodeMinus = 45;
inline constexpr std::int32_t kSdlScancodeEquals = 46;
inline constexpr std::int32_t kSdlScancodeLeftBracket = 47;
inline constexpr std::int32_t kSdlScancodeRightBracket = 48;
inline constexpr std::int32_t kSdlScancodeBackslash = 49;
// A place apart from the backslash's, though kPlaceKeys gives both the PC code 43.
inline constexpr std::int32_t kSdlScancodeNonUsHash = 50;
inline constexpr std::int32_t kSdlScancodeSemicolon = 51;
inline constexpr std::int32_t kSdlScancodeApostrophe = 52;
inline constexpr std::int32_t kSdlScancodeGrave = 53;
inline constexpr std::int32_t kSdlScancodeComma = 54;
inline constexpr std::int32_t kSdlScancodePeriod = 55;
inline constexpr std::int32_t kSdlScancodeSlash = 56;
inline constexpr std::int32_t kSdlScancodeCapsLock = 57;
// F1 to F12 are consecutive here but not on the PC keyboard, where F10 is 68 and F11 is 87, so
// they are paired by a table and not by an offset.
inline constexpr std::int32_t kSdlScancodeF1 = 58;
inline constexpr std::int32_t kSdlScancodeF2 = 59;
inline constexpr std::int32_t kSdlScancodeF3 = 60;
inline constexpr std::int32_t kSdlScancodeF4 = 61;
inline constexpr std::int32_t kSdlScancodeF5 = 62;
inline constexpr std::int32_t kSdlScancodeF6 = 63;
inline constexpr std::int32_t kSdlScancodeF7 = 64;
inline constexpr std::int32_t kSdlScancodeF8 = 65;
inline constexpr std::int32_t kSdlScancodeF9 = 66;
inline constexpr std::int32_t kSdlScancodeF10 = 67;
inline constexpr std::int32_t kSdlScancodeF11 = 68;
inline constexpr std::int32_t kSdlScancodeF12 = 69;
inline constexpr std::int32_t kSdlScancodePrintScreen = 70;
// SDL's 71, Scroll Lock, has no constant here, so the run breaks between Print Screen and Pause.
inline constexpr std::int32_t kSdlScancodePause = 72;
inline constexpr std::int32_t kSdlScancodeInsert = 73;
inline constexpr std::int32_t kSdlScancodeHome = 74;
inline constexpr std::int32_t kSdlScancodePageUp = 75;
inline constexpr std::int32_t kSdlScancodeDelete = 76;
inline constexpr std::int32_t kSdlScancodeEnd = 77;
inline constexpr std::int32_t kSdlScancodePageDown = 78;
inline constexpr std::int32_t kSdlScancodeRight = 79;
inline constexpr std::int32_t kSdlScancodeLeft = 80;
inline constexpr std::int32_t kSdlScancodeDown = 81;
inline constexpr std::int32_t kSdlScancodeUp = 82;
// The run breaks here too: 83 is SDL's Num Lock.
inline constexpr std::int32_t kSdlScancodeKpDivide = 84;
inline constexpr std::int32_t kSdlScancodeKpMultiply = 85;
inline constexpr std::int32_t kSdlScancodeKpMinus = 86;
inline constexpr std::int32_t kSdlScancodeKpPlus = 87;
inline constexpr std::int32_t kSdlScancodeKpEnter = 88;
inline constexpr std::int32_t kSdlScancodeKp1 = 89;
// Like the digit row, the keypad counts from 1 up to 9 and puts 0 last. The PC codes go by the
// keypad's rows instead: 7 is 71, 4 is 75 and 1 is 79.
inline constexpr std::int32_t kSdlScancodeKp2 = 90;
inline constexpr std::int32_t kSdlScancodeKp3 = 91;
inline constexpr std::int32_t kSdlScancodeKp4 = 92;
inline constexpr std::int32_t kSdlScancodeKp5 = 93;
inline constexpr std::int32_t kSdlScancodeKp6 = 94;
inline constexpr std::int32_t kSdlScancodeKp7 = 95;
inline constexpr std::int32_t kSdlScancodeKp8 = 96;
inline constexpr std::int32_t kSdlScancodeKp9 = 97;
inline constexpr std::int32_t kSdlScancodeKp0 = 98;
inline constexpr std::int32_t kSdlScancodeKpPeriod = 99;
inline constexpr std::int32_t kSdlScancodeNonUsBackslash = 100;
// A break by itself in SdlKeyTranslator::KeyDown, whereas Pause needs Ctrl held.
inline constexpr std::int32_t kSdlScancodeCancel = 155;
// A second Return key; the key map treats it as the main Enter.
inline constexpr std::int32_t kSdlScancodeReturn2 = 158;
inline constexpr std::int32_t kSdlScancodeLShift = 225;

// SDL_Keycode: a key by what the layout makes of it. A key that types an
// ASCII character has that character as its key code; the others have their
// scan code with this bit (SDL_SCANCODE_TO_KEYCODE).
inline constexpr std::int32_t kSdlScancodeMask = 1 << 30;
// The bit keeps these apart from characters: F1's scan code 58 is also ASCII ':', but its key code
// is 0x4000003A. Bit 30 leaves the 32-bit value positive, so such a code also passes a test for
// "above 0x7F"; code that looks for another script's letters has to check the place as well.
constexpr std::int32_t SdlKeycodeOf(std::int32_t scancode) {
  return scancode | kSdlScancodeMask;
}
// Escape, Return, Backspace, Tab, Space and Delete have ASCII codes, so their key codes are those
// characters, without the mask bit.
inline constexpr std::int32_t kSdlKeyEscape = '\x1B';
inline constexpr std::int32_t kSdlKeyReturn = '\r';
inline constexpr std::int32_t kSdlKeyBackspace = '\b';
inline constexpr std::int32_t kSdlKeyTab = '\t';
inline constexpr std::int32_t kSdlKeySpace = ' ';
// Unlike Insert and the other cursor keys, Delete is the ASCII code 0x7F and must not go through
// SdlKeycodeOf.
inline constexpr std::int32_t kSdlKeyDelete = '\x7F';
inline constexpr std::int32_t kSdlKeyReturn2 = SdlKeycodeOf(kSdlScancodeReturn2);
// Differs from kSdlKeyReturn, which lets the key map mark the keypad's Enter as the extended key.
inline constexpr std::int32_t kSdlKeyKpEnter = SdlKeycodeOf(kSdlScancodeKpEnter);
inline constexpr std::int32_t kSdlKeyF1 = SdlKeycodeOf(kSdlScancodeF1);
inline constexpr std::int32_t kSdlKeyF2 = SdlKeycodeOf(kSdlScancodeF2);
inline constexpr std::int32_t kSdlKeyF3 = SdlKeycodeOf(kSdlScancodeF3);
inline constexpr std::int32_t kSdlKeyF4 = SdlKeycodeOf(kSdlScancodeF4);
inline constexpr std::int32_t kSdlKeyF5 = SdlKeycodeOf(kSdlScancodeF5);
inline constexpr std::int32_t kSdlKeyF6 = SdlKeycodeOf(kSdlScancodeF6);
inline constexpr std::int32_t kSdlKeyF7 = SdlKeycodeOf(kSdlScancodeF7);
inline constexpr std::int32_t kSdlKeyF8 = SdlKeycodeOf(kSdlScancodeF8);
inline constexpr std::int32_t kSdlKeyF9 = SdlKeycodeOf(kSdlScancodeF9);
inline constexpr std::int32_t kSdlKeyF10 = SdlKeycodeOf(kSdlScancodeF10);
inline constexpr std::int32_t kSdlKeyF11 = SdlKeycodeOf(kSdlScancodeF11);
inline constexpr std::int32_t kSdlKeyF12 = SdlKeycodeOf(kSdlScancodeF12);
inline constexpr std::int32_t kSdlKeyHome = SdlKeycodeOf(kSdlScancodeHome);
inline constexpr std::int32_t kSdlKeyUp = SdlKeycodeOf(kSdlScancodeUp);
inline constexpr std::int32_t kSdlKeyPageUp = SdlKeycodeOf(kSdlScancodePageUp);
inline constexpr std::int32_t kSdlKeyLeft = SdlKeycodeOf(kSdlScancodeLeft);
inline constexpr std::int32_t kSdlKeyRight = SdlKeycodeOf(kSdlScancodeRight);
inline constexpr std::int32_t kSdlKeyEnd = SdlKeycodeOf(kSdlScancodeEnd);
inline constexpr std::int32_t kSdlKeyDown = SdlKeycodeOf(kSdlScancodeDown);
inline constexpr std::int32_t kSdlKeyPageDown = SdlKeycodeOf(kSdlScancodePageDown);
inline constexpr std::int32_t kSdlKeyInsert = SdlKeycodeOf(kSdlScancodeInsert);
inline constexpr std::int32_t kSdlKeyCancel = SdlKeycodeOf(kSdlScancodeCancel);
inline constexpr std::int32_t kSdlKeyPrintScreen = SdlKeycodeOf(kSdlScancodePrintScreen);
inline constexpr std::int32_t kSdlKeyPause = SdlKeycodeOf(kSdlScancodePause);
// The key map finds the keypad by scan code, apart from Enter, so these key codes do not decide
// which keypad key was pressed.
inline constexpr std::int32_t kSdlKeyKp1 = SdlKeycodeOf(kSdlScancodeKp1);
inline constexpr std::int32_t kSdlKeyKp5 = SdlKeycodeOf(kSdlScancodeKp5);
inline constexpr std::int32_t kSdlKeyKp7 = SdlKeycodeOf(kSdlScancodeKp7);
inline constexpr std::int32_t kSdlKeyKpMultiply = SdlKeycodeOf(kSdlScancodeKpMultiply);
inline constexpr std::int32_t kSdlKeyKpPeriod = SdlKeycodeOf(kSdlScancodeKpPeriod);
inline constexpr std::int32_t kSdlKeyLShift = SdlKeycodeOf(kSdlScancodeLShift);

// SDL_Keymod: the modifiers held, a bit for each.
inline constexpr std::uint16_t kSdlModLShift = 0x0001;
// Left and right have bits of their own, and both may be set at once.
inline constexpr std::uint16_t kSdlModRShift = 0x0002;
inline constexpr std::uint16_t kSdlModLCtrl = 0x0040;
inline constexpr std::uint16_t kSdlModRCtrl = 0x0080;
inline constexpr std::uint16_t kSdlModLAlt = 0x0100;
// Kept apart from Left Alt because KeyDown lets a Right Alt key wait for its text, as it may be
// AltGr.
inline constexpr std::uint16_t kSdlModRAlt = 0x0200;
inline constexpr std::uint16_t kSdlModNum = 0x1000;
// KeyDown treats this like Right Alt, but kSdlModAlt does not include it, so ModifiersOf does not
// report it as Alt.
inline constexpr std::uint16_t kSdlModMode = 0x4000;
// These masks cover both sides, so test them with & against 0: Left Shift alone gives 0x0001,
// which is not equal to 0x0003.
inline constexpr std::uint16_t kSdlModShift = kSdlModLShift | kSdlModRShift;
inline constexpr std::uint16_t kSdlModCtrl = kSdlModLCtrl | kSdlModRCtrl;
inline constexpr std::uint16_t kSdlModAlt = kSdlModLAlt | kSdlModRAlt;

}  // namespace velmora
