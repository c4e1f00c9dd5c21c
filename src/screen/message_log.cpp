#include "screen/message_log.h"

#include <array>

#include "platform/graph.h"
#include "platform/memory_block.h"
#include "program/globals.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

// Top pixel rows of the log rows, oldest first.
constexpr std::array<int, 9> kLogRows = {403, 411, 419, 427, 435, 443, 451, 459, 467};
constexpr int kLogLeft = 3;
constexpr int kLogRight = 636;
constexpr int kRowBlockHeight = 8;  // one more pixel row than the step: blocks overlap

}  // namespace

void LogMessage(Text message) {
  if (!CommandDisplay) return;
  ++LogCounter;
  const Text line = NumberText(LogCounter) + ": " + message;
  const std::size_t size =
      ImageSize(kLogLeft, kLogRows[0], kLogRight, kLogRows[0] + kRowBlockHeight);
  const std::span<std::uint8_t> block = AllocBlock(size);
  for (std::size_t i = 1; i < kLogRows.size(); ++i) {
    GetImage(kLogLeft, kLogRows[i], kLogRight, kLogRows[i] + kRowBlockHeight, block);
    PutImage(kLogLeft, kLogRows[i - 1], block, 0);
  }
  FreeBlock(block, size);
  SetFillStyle(1, 0);
  Bar(kLogLeft, kLogRows[8], kLogRight, kLogRows[8] + kRowBlockHeight);
  SetColor(15);
  SetTextJustify(0, 0);
  OutTextXY(kLogLeft, 475, line);
}

}  // namespace velmora
