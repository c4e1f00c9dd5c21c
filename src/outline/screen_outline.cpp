/*
 * Turns a frame's pixels and drawn glyphs into a ScreenOutline. The glyphs are first read into
 * text lines; the area readers then keep the lines lying inside their box, join them into phrases
 * and probe a few pixels for frames, selection bars and underlines. A reader whose frame is not
 * found leaves its fields at their defaults, so absent parts stay empty or -1. The menu bar is
 * read before the submenu, which needs the titles' positions. OutlineReader keeps the last pixels
 * and outline, and reads again only when something outside the clock differs.
 */
#include "outline/screen_outline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "gfx/palette.h"
#include "gfx/screen_text.h"
#include "program/layout.h"
#include "text/transliteration.h"

namespace velmora {
namespace {

// The text of one row of an area: lines less than a glyph and a half apart
// joined, with a blank where a glyph's width or so lies between them (a hot
// letter and the rest of its label are two lines of two colours).
struct Phrase {
  int x = 0;
  int y = 0;
  int end = 0;  // right after its last glyph's cell
  std::string text;
};

constexpr int kGlyph = 8;
constexpr int kJoinGap = kGlyph + kGlyph / 2;

// Counts glyphs in the CP437 text, one byte to a cell; the UTF-8 form can be longer and would give
// a wrong width.
int EndOf(const TextLine& line) {
  return line.x + kGlyph * static_cast<int>(line.text.Length());
}

// The cells of `line` lie within the box's frame.
bool Inside(const TextLine& line, const Box& box) {
  // Left and top are strict because the frame itself lies on x1 and y1. The right and bottom ends
  // are exclusive, so reaching x2 or y2 still leaves the frame's pixels free.
  return line.x > box.x1 && line.y > box.y1 && EndOf(line) <= box.x2 && line.y + kGlyph <= box.y2;
}

// Compares a line with the latest phrase only, so it relies on the order of `lines`. After a
// phrase ending at 24, a line at 24 is joined directly, one at 32 (gap 8) with a blank, and one at
// 36 (gap 12) starts a new phrase.
std::vector<Phrase> PhrasesIn(std::span<const TextLine> lines, const Box& box) {
  std::vector<Phrase> phrases;
  for (const TextLine& line : lines) {  // from the top, then from the left
    if (!Inside(line, box)) continue;
    const std::string text = Cp437ToUtf8(line.text.View());
    Phrase* last = phrases.empty() ? nullptr : &phrases.back();
    if (last != nullptr && std::abs(line.y - last->y) < kGlyph / 2 && line.x >= last->end &&
        line.x - last->end < kJoinGap) {
      last->text += (line.x - last->end >= kGlyph / 2 ? " " : "") + text;
      last->end = EndOf(line);
      continue;
    }
    phrases.push_back({line.x, line.y, EndOf(line), text});
  }
  return phrases;
}

std::vector<std::string> TextsOf(const std::vector<Phrase>& phrases) {
  std::vector<std::string> texts;
  texts.reserve(phrases.size());
  for (const Phrase& phrase : phrases) texts.push_back(phrase.text);
  return texts;
}

// No bounds check: x and y must lie on the screen, and `pixels` must hold whole rows of
// kScreenWidth.
std::uint8_t PixelAt(std::span<const std::uint8_t> pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
}

// The box's frame (DrawFrameBox's light grey lines) shows at its corners,
// and its inside at its inner corners is `fill` when one is given.
bool Framed(std::span<const std::uint8_t> pixels, const Box& box,
            std::optional<std::uint8_t> fill = std::nullopt) {
  for (const auto& [x, y] : {std::pair{box.x1, box.y1}, std::pair{box.x2, box.y1},
                             std::pair{box.x1, box.y2}, std::pair{box.x2, box.y2}}) {
    if (PixelAt(pixels, x, y) != kLightGray) return false;
    // One pixel diagonally inwards from the corner: the top right corner (x2, y1) probes (x2 - 1,
    // y1 + 1).
    if (fill && PixelAt(pixels, x + (x == box.x1 ? 1 : -1), y + (y == box.y1 ? 1 : -1)) != *fill) {
      return false;
    }
  }
  return true;
}

// Returns the titles read, for the submenu under one of them.
std::vector<Phrase> ReadMenuBar(std::span<const std::uint8_t> pixels,
                                std::span<const TextLine> lines, ScreenOutline& outline) {
  if (!Framed(pixels, kMenuBar)) return {};
  std::vector<Phrase> titles = PhrasesIn(lines, kMenuBar);
  // The clock's glyph and time are no title.
  std::erase_if(titles,
                [](const Phrase& title) { return title.x >= kClockText.x - kClockGlyphOffset; });
  for (const Phrase& title : titles) {
    for (const TitleUnderline& underline : kTitleUnderlines) {
      const bool under = underline.x1 <= title.end && underline.x2 >= title.x;
      if (under &&
          PixelAt(pixels, (underline.x1 + underline.x2) / 2, kTitleUnderlineY) != kDarkGray) {
        // The title is not pushed yet, so the current size is the index it is about to get.
        outline.menu_selected = static_cast<int>(outline.menu.size());
      }
    }
    outline.menu.push_back(title.text);
  }
  return titles;
}

void ReadSubmenu(std::span<const std::uint8_t> pixels, std::span<const TextLine> lines,
                 const std::vector<Phrase>& titles, ScreenOutline& outline) {
  if (!Framed(pixels, kSubmenuFrame)) return;
  for (std::size_t title = 0; title < titles.size(); ++title) {
    // The title's span overlaps the submenu's frame; if several do, the last one is kept.
    if (titles[title].x <= kSubmenuFrame.x2 && titles[title].end > kSubmenuFrame.x1) {
      outline.submenu_title = static_cast<int>(title);
    }
  }
  for (const SubmenuRowPlace& row : kSubmenuRows) {
    const std::vector<Phrase> label = PhrasesIn(lines, row.bar);
    // Rows without text are skipped, so indexes count the rows shown: with the second place blank,
    // the third gets index 1.
    if (label.empty()) continue;
    if (PixelAt(pixels, row.bar.x1 + 1, (row.bar.y1 + row.bar.y2) / 2) == kBlue) {
      outline.submenu_selected = static_cast<int>(outline.submenu.size());
    }
    outline.submenu.push_back(label.front().text);
  }
}

void ReadGate(std::span<const std::uint8_t> pixels, std::span<const TextLine> lines,
              ScreenOutline& outline) {
  // Both frames must show, so a box without the black field inside it is not taken for the gate.
  if (!Framed(pixels, kGateBox) || !Framed(pixels, kGateField, kBlack)) return;
  for (const Phrase& phrase : PhrasesIn(lines, kGateBox)) {
    if (phrase.y < kGateField.y1) outline.gate_prompt = phrase.text;
  }
  const std::vector<Phrase> field = PhrasesIn(lines, kGateField);
  const std::string shown = field.empty() ? "" : field.front().text;
  // True for an empty text as well, so an open gate with nothing typed gives length 0, while -1
  // means no stars were read. One other character makes the whole text a message.
  if (std::all_of(shown.begin(), shown.end(), [](char c) { return c == '*'; })) {
    outline.password_length = static_cast<int>(shown.size());
  } else {
    outline.gate_message = shown;
  }
}

void ReadWorkspace(std::span<const std::uint8_t> pixels, std::span<const TextLine> lines,
                   ScreenOutline& outline) {
  // Widened by a pixel at the left, top and right because Inside excludes the frame. The bottom is
  // one past the last screen row, which is fine for comparing positions but must not be passed to
  // PixelAt.
  constexpr Box kLogStrip{kLogLeft - 1, kLogFirstRowTop - 1, kLogRight + 1, kScreenHeight};
  for (const Phrase& phrase : PhrasesIn(lines, kLogStrip)) {
    // Phrases starting further right are not the beginning of a log line and are dropped.
    if (phrase.x == kLogLeft) outline.log.push_back(phrase.text);
  }
  if (!Framed(pixels, kListingBox, kBlack)) return;
  // The phrases come row by row. Sorting by x alone, and stably, keeps the order from the top
  // within a column: (10,20), (90,20), (10,30) becomes (10,20), (10,30), (90,20).
  std::vector<Phrase> names = PhrasesIn(lines, kListingBox);
  // Down each column, then the next.
  std::stable_sort(names.begin(), names.end(),
                   [](const Phrase& a, const Phrase& b) { return a.x < b.x; });
  for (const Phrase& name : names) {
    // Both position and text must fit, so the same text in another column still counts as a name.
    if (name.x == kListingMore.x && name.text == ">>>") {
      outline.listing_more = true;
    } else {
      outline.listing.push_back(name.text);
    }
  }
}

// A word at a time: the web build's memcmp goes byte by byte unless both
// ends are aligned.
bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    // Copying into locals allows any alignment of `a + at` and `b + at`, which a cast pointer
    // would not.
    std::memcpy(&left, a + at, sizeof left);
    std::memcpy(&right, b + at, sizeof right);
    if (left != right) return false;
  }
  // The tail shorter than a word: of 13 bytes, 8 are compared above and 5 here.
  return std::equal(a + at, a + size, b + at);
}

}  // namespace

ScreenOutline OutlineOf(std::span<const std::uint8_t> pixels, std::span<const DrawnGlyph> glyphs) {
  const std::vector<TextLine> lines = ReadScreenText(pixels, glyphs);
  ScreenOutline outline;
  ReadSubmenu(pixels, lines, ReadMenuBar(pixels, lines, outline), outline);
  // The fill colour tells the boxes apart: light grey inside for the information box, dark grey
  // for the exit question.
  if (Framed(pixels, kInfoBox, kLightGray)) outline.box = TextsOf(PhrasesIn(lines, kInfoBox));
  if (Framed(pixels, kExitBox, kDarkGray)) {
    outline.question = TextsOf(PhrasesIn(lines, kExitBox));
  }
  ReadGate(pixels, lines, outline);
  ReadWorkspace(pixels, lines, outline);
  return outline;
}

ScreenOutline OutlineOf(const Framebuffer& frame) {
  return OutlineOf(frame.Pixels(), frame.Glyphs());
}

// The reference returned is to the reader's own outline, which a later call may overwrite; copy it
// to keep it.
const ScreenOutline& OutlineReader::Read(const Framebuffer& frame, const Box& changed) {
  const std::span<const std::uint8_t> pixels = frame.Pixels();
  // False on the first call, when no pixels are kept yet, so the frame is read whatever `changed`
  // says.
  bool same = pixels_.size() == pixels.size();
  // An intersection equal to `changed` means it lies wholly within the clock. This trusts the
  // caller: a change left out of `changed` would go unnoticed here.
  if (same && (changed.Empty() || Intersection(changed, kClockArea) == changed)) return outline_;
  for (int y = 0; same && y < kScreenHeight; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
    const std::uint8_t* kept = pixels_.data() + static_cast<std::size_t>(y) * kScreenWidth;
    // Rows crossing the clock are compared in two pieces around it. A clock from 500 to 599 in a
    // row of 640 would leave 0 to 499 and 600 to 639.
    same = y >= kClockArea.y1 && y <= kClockArea.y2
               ? SameBytes(row, kept, kClockArea.x1) &&
                     SameBytes(row + kClockArea.x2 + 1, kept + kClockArea.x2 + 1,
                               kScreenWidth - kClockArea.x2 - 1)
               : SameBytes(row, kept, kScreenWidth);
  }
  // The kept pixels may now hold an older clock, which does no harm since the comparison leaves
  // that area out.
  if (same) return outline_;
  // Pixels and outline are replaced together, so that the kept outline belongs to the kept pixels.
  pixels_.assign(pixels.begin(), pixels.end());
  outline_ = OutlineOf(frame);
  return outline_;
}

}  // namespace velmora
