/*
 * Tests the palette PNG writer and reader against each other, and then the golden image check that
 * rests on them. The first tests write a picture to a temporary directory, read it back and
 * compare the indices, or damage the file and expect the reader to refuse it. GoldenTest keeps its
 * golden and output directories inside such a directory too, so that no real golden is touched.
 * Its tests first store a golden through Update and then compare changed frames with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/palette.h"
#include "gfx/png_writer.h"
#include "os/safe_file.h"
#include "support/golden.h"
#include "support/index_ramp.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A fresh directory for each test.
class TempDirTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

using PngFileTest = TempDirTest;

TEST_F(PngFileTest, FrameRoundTripsWithBackgroundAsPaletteEntryZero) {
  Framebuffer frame;
  PaintRamp(frame);
  const std::string path = dir_ / "frame.png";
  // WriteFileSafely answers with an empty string on success; otherwise the assertion prints the
  // text it returned.
  ASSERT_EQ(WriteFileSafely(path, FramePng(frame)), "");

  const std::optional<IndexedImage> read = ReadIndexedPng(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, kScreenWidth);
  EXPECT_EQ(read->height, kScreenHeight);
  EXPECT_TRUE(std::ranges::equal(read->indices, frame.Pixels()));
}

TEST_F(PngFileTest, OddAndNarrowWidthsKeepTheLastNibble) {
  // With two pixels to a byte, 7 pixels fill three and a half bytes and 17 fill eight and a half.
  // The last pixel of such a row shares its byte with padding, where a rounding error would lose
  // it.
  for (const auto& [width, height] : {std::pair{1, 1}, {7, 3}, {17, 16}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const std::vector<std::uint8_t> indices = IndexRamp(width, height);
    const std::string path = dir_ / "odd.png";
    ASSERT_EQ(WriteFileSafely(path, IndexedPng(width, height, indices)), "");
    const std::optional<IndexedImage> read = ReadIndexedPng(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, width);
    EXPECT_EQ(read->height, height);
    EXPECT_EQ(read->indices, indices);
  }
}

TEST_F(PngFileTest, ReadFailsForWhatIsNotAnIntactPalettePng) {
  ASSERT_EQ(WriteFileSafely(dir_ / "whole.png", IndexedPng(64, 64, IndexRamp(64, 64))), "");
  const std::string whole = ReadFileBytes(dir_ / "whole.png");
  WriteFileBytes(dir_ / "truncated.png", whole.substr(0, whole.size() / 2));
  WriteFileBytes(dir_ / "text.png", "not an image at all\n");

  std::string flipped = whole;
  // One flipped bit leaves the length as it was, so the damage shows only in the contents, which
  // PNG covers with checksums.
  flipped.at(flipped.size() / 2) ^= 1;
  WriteFileBytes(dir_ / "flipped.png", flipped);

  // The first name was never written, so a file that does not exist must also give an empty result
  // and not an exception.
  for (const char* file : {"missing.png", "truncated.png", "text.png", "flipped.png"}) {
    EXPECT_FALSE(ReadIndexedPng(dir_ / file)) << file;
  }
}

TEST(PngFile, NoBytesForWhatAPaletteFileCannotStore) {
  struct Case {
    const char* what;
    int width;
    int height;
    std::vector<std::uint8_t> indices;
  };
  std::vector<std::uint8_t> index_16 = IndexRamp(4, 4);
  // Sixteen is the first value that does not fit in four bits. It stands in the last pixel, so a
  // check that stops early would miss it.
  index_16[15] = 16;
  // The second case has 12 indices for 16 pixels. In the last one the count matches the size, so
  // only the width can be the reason for refusing it.
  const Case cases[] = {
      {"no width", 0, 4, {}},
      {"too few indices", 4, 4, IndexRamp(4, 3)},
      {"index above 15", 4, 4, index_16},
      {"wider than any screen", 8193, 1, IndexRamp(8193, 1)},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(IndexedPng(c.width, c.height, c.indices).empty()) << c.what;
}

// Gives each test a frame with two lit pixels and options that only compare. Update writes the
// golden through a copy of the options, so later checks with options_ cannot overwrite it.
class GoldenTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    options_ = {dir_.Path() / "golden", dir_.Path() / "output", false};
    base_.Put(100, 100, 7);
    base_.Put(25, 40, 3);
  }

  ::testing::AssertionResult Update(const Framebuffer& frame) {
    GoldenOptions update = options_;
    update.update = true;
    return MatchesGolden(update, "panel", frame);
  }

  fs::path Output(const std::string& suffix) const {
    return options_.output_dir / ("panel" + suffix);
  }

  GoldenOptions options_;
  Framebuffer base_;
};

TEST_F(GoldenTest, MissingGoldenFailsSayingHowToCreateIt) {
  const ::testing::AssertionResult result = MatchesGolden(options_, "panel", base_);
  EXPECT_FALSE(result);
  EXPECT_PRED_FORMAT2(::testing::IsSubstring, "VELMORA_UPDATE_GOLDENS=1", result.message());
  // A failed check must not create the golden, or the next run would pass against an unapproved
  // picture. The frame goes to the output directory instead.
  EXPECT_FALSE(fs::exists(options_.golden_dir / "panel.png"));
  const std::optional<IndexedImage> actual = ReadIndexedPng(Output("-ACTUAL.png").string());
  ASSERT_TRUE(actual);
  EXPECT_TRUE(std::ranges::equal(actual->indices, base_.Pixels()));
}

TEST_F(GoldenTest, UpdateWritesTheGoldenThatLaterChecksUse) {
  ASSERT_TRUE(Update(base_));
  EXPECT_TRUE(MatchesGolden(options_, "panel", base_));

  Framebuffer changed = base_;
  // The change is the very last pixel of the frame, so the comparison has to reach the end of the
  // data.
  changed.Put(639, 479, 15);
  EXPECT_FALSE(MatchesGolden(options_, "panel", changed));
  ASSERT_TRUE(Update(changed));
  EXPECT_TRUE(MatchesGolden(options_, "panel", changed));
}

TEST_F(GoldenTest, MismatchReportsCountBoundingBoxAndFirstDifference) {
  ASSERT_TRUE(Update(base_));
  Framebuffer changed = base_;
  // The three changes keep the reported values apart. Columns run from 10 to 30 and rows from 20
  // to 40, both ends included, so the box is 21 x 21. The first difference goes by rows: (30, 20)
  // comes before (10, 35) although it lies further right.
  changed.Put(30, 20, 14);
  changed.Put(10, 35, 9);
  changed.Put(25, 40, 14);

  const ::testing::AssertionResult result = MatchesGolden(options_, "panel", changed);
  EXPECT_FALSE(result);
  const std::string message = result.message();
  EXPECT_PRED_FORMAT2(::testing::IsSubstring, "3 of 307200 pixels differ", message);
  EXPECT_PRED_FORMAT2(::testing::IsSubstring, "bounding box (10, 20)-(30, 40), 21 x 21", message);
  EXPECT_PRED_FORMAT2(::testing::IsSubstring, "first at (30, 20): expected 0, actual 14", message);

  const std::optional<IndexedImage> actual = ReadIndexedPng(Output("-ACTUAL.png").string());
  ASSERT_TRUE(actual);
  EXPECT_TRUE(std::ranges::equal(actual->indices, changed.Pixels()));
  const std::optional<IndexedImage> diff = ReadIndexedPng(Output("-DIFF.png").string());
  ASSERT_TRUE(diff);
  const auto diff_at = [&](int x, int y) { return diff->indices[y * kScreenWidth + x]; };
  EXPECT_EQ(diff_at(30, 20), 12);
  EXPECT_EQ(diff_at(10, 35), 12);
  EXPECT_EQ(diff_at(25, 40), 12);
  // An unchanged lit pixel, 7 in both frames, appears as 8 in the difference image, and background
  // stays 0. Only differing pixels get 12, and the count below shows that there are no more than
  // three.
  EXPECT_EQ(diff_at(100, 100), 8);
  EXPECT_EQ(diff_at(0, 0), 0);
  EXPECT_EQ(std::ranges::count(diff->indices, 12), 3);

  // Once the frame is right again, the failure's files go.
  EXPECT_TRUE(MatchesGolden(options_, "panel", base_));
  EXPECT_FALSE(fs::exists(Output("-ACTUAL.png")));
  EXPECT_FALSE(fs::exists(Output("-DIFF.png")));
}

TEST_F(GoldenTest, SizeMismatchFails) {
  ASSERT_TRUE(Update(base_));
  // The frame is all background and far smaller than the golden, so the sizes must be compared
  // before any pixel.
  const std::vector<std::uint8_t> small(std::size_t{64} * 48);
  const ::testing::AssertionResult result = MatchesGolden(options_, "panel", 64, 48, small);
  EXPECT_FALSE(result);
  EXPECT_PRED_FORMAT2(::testing::IsSubstring, "is 640 x 480, the frame 64 x 48", result.message());
}

}  // namespace
}  // namespace velmora
