/*
 * Keeps the log as pixels alone: older lines move up by copying screen rows through one block, and
 * the new line is painted into the cleared bottom row.
 */
#include "screen/message_log.h"

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/graph.h"
#include "runtime/memory_block.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

constexpr int kLogLastRowTop = kLogFirstRowTop + (kLogRowCount - 1) * kLogRowStep;
constexpr int kRowBlockHeight = kLogRowStep;  // one pixel row more than a row: blocks overlap

}  // namespace

void LogMessage(const Text& message) {
  // Leaving before the counter is raised means hidden messages use up no number.
  if (!CommandDisplay) return;
  ++LogCounter;
  const Text line = NumberText(LogCounter) + ": " + message;
  const std::size_t size =
      ImageSize(kLogLeft, kLogFirstRowTop, kLogRight, kLogFirstRowTop + kRowBlockHeight);
  const std::span<std::uint8_t> block = AllocBlock(size);
  // Runs from the top down, so each row is read before the row below lands on it. A copy also
  // covers its source's first pixel row, which the next copy, or the Bar after the last, paints
  // again.
  for (int top = kLogFirstRowTop + kLogRowStep; top <= kLogLastRowTop; top += kLogRowStep) {
    GetImage(kLogLeft, top, kLogRight, top + kRowBlockHeight, block);
    PutImage(kLogLeft, top - kLogRowStep, block, 0);
  }
  FreeBlock(block, size);
  SetFillStyle(kSolidFill, kBlack);
  Bar(kLogLeft, kLogLastRowTop, kLogRight, kLogLastRowTop + kRowBlockHeight);
  SetColor(kWhite);
  SetTextJustify(0, 0);
  OutTextXY(kLogLeft, kLogTextBaseline, line);
}

}  // namespace velmora
