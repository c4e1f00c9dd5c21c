#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/framebuffer.h"
#include "text/text.h"

namespace velmora {

inline constexpr int kVgaDriver = 9;
inline constexpr int kVgaHighMode = 2;

// Result codes of the graphics kernel.
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;

// The program's graphics kernel: one surface, shown through the active host.
void InitGraph(int driver, int mode, const Text& path);
// The result of the last operation that set one; reading clears it.
int GraphResult();
void CloseGraph();

void SetBkColor(int color);
void SetColor(int color);
void SetFillStyle(int pattern, int color);
void Bar(int x1, int y1, int x2, int y2);
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
void SetTextJustify(int horizontal, int vertical);
void OutTextXY(int x, int y, const Text& text);
std::size_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> block);
void PutImage(int x, int y, std::span<const std::uint8_t> block, int mode);

}  // namespace velmora
