#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "gfx/framebuffer.h"
#include "runtime/embedding.h"

namespace velmora {

struct GoldenOptions {
  std::filesystem::path golden_dir;
  // Where a failing check leaves NAME-ACTUAL.png and NAME-DIFF.png.
  std::filesystem::path output_dir;
  // Write the golden instead of failing when it is missing or differs.
  bool update = false;
};

// tests/golden, the build's test output directory, and update when the
// environment has VELMORA_UPDATE_GOLDENS=1.
GoldenOptions DefaultGoldenOptions();

// Compares palette indices exactly with golden_dir/NAME.png.
//   EXPECT_TRUE(MatchesGolden("main_menu", Screen()));
::testing::AssertionResult MatchesGolden(const std::string& name, const Framebuffer& frame);
::testing::AssertionResult MatchesGolden(const std::string& name, int width, int height,
                                         std::span<const std::uint8_t> indices);

::testing::AssertionResult MatchesGolden(const GoldenOptions& options, const std::string& name,
                                         const Framebuffer& frame);
// `background` only colours palette entry 0 of the files written.
::testing::AssertionResult MatchesGolden(const GoldenOptions& options, const std::string& name,
                                         int width, int height,
                                         std::span<const std::uint8_t> indices,
                                         std::uint8_t background = 0);

}  // namespace velmora
