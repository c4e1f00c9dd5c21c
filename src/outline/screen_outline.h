#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"

namespace velmora {

// What a frame shows, as a screen reader is to be told it: the screen's text
// (gfx/screen_text.h) read in the areas the program draws its screens in
// (program/layout.h), and the few pixels that say which title or row is
// selected and which box is open. Texts are UTF-8; a part the frame does not
// show is empty (or -1).
struct ScreenOutline {
  std::vector<std::string> menu;     // the menu bar's titles, left to right
  int menu_selected = -1;            // the title underlined as selected or open
  int submenu_title = -1;            // the title the open submenu is under
  std::vector<std::string> submenu;  // its rows
  int submenu_selected = -1;
  std::vector<std::string> box;       // an information box: its title, then its lines
  std::vector<std::string> question;  // the exit question, then its answers
  std::string gate_prompt;            // the password gate's prompt
  int password_length = -1;           // the stars in its field
  std::string gate_message;           // or what the field says instead
  std::vector<std::string> log;       // the message log's lines, oldest first
  std::vector<std::string> listing;   // the record listing's names, in its order
  bool listing_more = false;          // its ">>>": more names than it shows
  friend bool operator==(const ScreenOutline&, const ScreenOutline&) = default;
};

ScreenOutline OutlineOf(std::span<const std::uint8_t> pixels, std::span<const DrawnGlyph> glyphs);
ScreenOutline OutlineOf(const Framebuffer& frame);

// OutlineOf for a page that asks after every frame: the last outline again
// while the pixels are the last call's but for the clock, which changes every
// second and is no part of the outline. `changed` holds every pixel drawn
// since the last call: while it lies in the clock, the frame is not compared.
class OutlineReader {
 public:
  const ScreenOutline& Read(const Framebuffer& frame, const Box& changed = kWholeScreen);

 private:
  std::vector<std::uint8_t> pixels_;
  ScreenOutline outline_;
};

}  // namespace velmora
