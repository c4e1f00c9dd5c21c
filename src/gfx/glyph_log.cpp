#include "gfx/glyph_log.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/font.h"
#include "gfx/framebuffer.h"

namespace velmora {
namespace {

// A screen of text holds a few thousand glyphs; repeats are dropped once the
// log holds this many, then whenever it has doubled.
constexpr std::size_t kFirstCompaction = 4096;

bool WholeOnScreen(int x, int y) {
  return x >= 0 && y >= 0 && x + 8 <= kScreenWidth && y + 8 <= kScreenHeight;
}

std::uint64_t HashOf(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
  return hash;
}

}  // namespace

bool GlyphShown(std::span<const std::uint8_t> pixels, const DrawnGlyph& glyph) {
  if (!WholeOnScreen(glyph.x, glyph.y)) return false;
  const auto& rows = kFont8x8[glyph.code];
  bool sets_all = true;
  bool cell_all_ink = true;
  for (int row = 0; row < 8; ++row) {
    const std::uint8_t* pixel =
        &pixels[static_cast<std::size_t>(glyph.y + row) * kScreenWidth + glyph.x];
    for (int column = 0; column < 8; ++column) {
      const bool ink = pixel[column] == glyph.color;
      if ((rows[row] & (0x80 >> column)) != 0) {
        if (!ink) return false;
      } else {
        sets_all = false;
        cell_all_ink = cell_all_ink && ink;
      }
    }
  }
  return sets_all || !cell_all_ink;
}

void GlyphLog::Clear() {
  glyphs_.clear();
  captured_.clear();
  compact_at_ = kFirstCompaction;
}

void GlyphLog::Add(const DrawnGlyph& glyph, std::span<const std::uint8_t> pixels) {
  glyphs_.push_back(glyph);
  if (glyphs_.size() >= std::max(compact_at_, kFirstCompaction)) Compact(pixels);
}

void GlyphLog::Compact(std::span<const std::uint8_t> pixels) {
  // The newest copy of each glyph stays, in drawing order: walking from the
  // newest, a glyph is kept when no later one had its place, code and
  // colour. A table of the packed keys (never 0) does it in one pass; a
  // sort of the log cost more than the drawing it records.
  const auto key = [](const DrawnGlyph& glyph) {
    return (std::uint64_t{static_cast<std::uint16_t>(glyph.y)} << 32 |
            std::uint64_t{static_cast<std::uint16_t>(glyph.x)} << 16 |
            std::uint64_t{glyph.code} << 8 | glyph.color) +
           1;
  };
  std::size_t slots = 16;
  while (slots < 2 * glyphs_.size()) slots *= 2;
  std::vector<std::uint64_t> seen(slots, 0);
  std::vector<bool> keep(glyphs_.size(), false);
  for (std::size_t i = glyphs_.size(); i-- > 0;) {
    const std::uint64_t k = key(glyphs_[i]);
    std::size_t slot = static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
    while (seen[slot] != 0 && seen[slot] != k) slot = (slot + 1) & (slots - 1);
    if (seen[slot] == k) continue;
    seen[slot] = k;
    keep[i] = true;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    if (keep[i]) glyphs_[kept++] = glyphs_[i];
  }
  glyphs_.resize(kept);
  if (glyphs_.size() > kMaxGlyphs) {
    std::size_t hidden_to_drop = glyphs_.size() - kMaxGlyphs;
    std::erase_if(glyphs_, [&](const DrawnGlyph& glyph) {
      if (hidden_to_drop == 0 || GlyphShown(pixels, glyph)) return false;
      --hidden_to_drop;
      return true;
    });
  }
  compact_at_ = 2 * glyphs_.size();
}

void GlyphLog::Capture(std::span<const std::uint8_t> block, int x1, int y1, int x2, int y2,
                       std::span<const std::uint8_t> pixels) {
  std::erase_if(captured_, [&](const CapturedBlock& kept) { return kept.data == block.data(); });
  if (captured_.size() == kCapturedBlocks) captured_.erase(captured_.begin());
  CapturedBlock captured{block.data(), HashOf(block), x1, y1, {}};
  for (const DrawnGlyph& glyph : glyphs_) {
    const bool inside = glyph.x >= x1 && glyph.y >= y1 && glyph.x + 7 <= x2 && glyph.y + 7 <= y2;
    if (inside && GlyphShown(pixels, glyph)) captured.glyphs.push_back(glyph);
  }
  captured_.push_back(std::move(captured));
}

void GlyphLog::Overwritten(int x1, int y1, int x2, int y2) {
  std::erase_if(glyphs_, [&](const DrawnGlyph& glyph) {
    return glyph.x <= x2 && glyph.x + 7 >= x1 && glyph.y <= y2 && glyph.y + 7 >= y1;
  });
}

void GlyphLog::Restore(std::span<const std::uint8_t> block, int x, int y,
                       std::span<const std::uint8_t> pixels) {
  const auto found =
      std::find_if(captured_.begin(), captured_.end(),
                   [&](const CapturedBlock& kept) { return kept.data == block.data(); });
  if (found == captured_.end() || found->hash != HashOf(block)) return;
  // Copied first: adding may compact, and the capture may be used again.
  const std::vector<DrawnGlyph> moved = found->glyphs;
  for (DrawnGlyph glyph : moved) {
    glyph.x = static_cast<std::int16_t>(glyph.x - found->x1 + x);
    glyph.y = static_cast<std::int16_t>(glyph.y - found->y1 + y);
    if (WholeOnScreen(glyph.x, glyph.y)) Add(glyph, pixels);
  }
}

}  // namespace velmora
