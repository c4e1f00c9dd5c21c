/*
 * Compares a frame's palette indices with a stored PNG and turns a mismatch into a message and
 * picture files. Every MatchesGolden overload ends in the last one, which checks the dimensions,
 * clears old output, reads the golden and then succeeds, rewrites the golden in update mode, or
 * builds the failure. Compare and DiffIndices index both pictures by the same position, so they
 * run only once the sizes are known to be equal. WritePng writes all three kinds of file: golden,
 * actual and diff.
 */
#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "gfx/palette.h"
#include "gfx/png_writer.h"
#include "os/safe_file.h"
#include "support/png_reader.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUpdateVariable = "VELMORA_UPDATE_GOLDENS";
// Differences stand out in light red over a dark-grey silhouette of the frame.
constexpr std::uint8_t kDiffChanged = kLightRed;
constexpr std::uint8_t kDiffUnchanged = kDarkGray;

// A view of a picture, row by row. It does not own the indices, so the caller's pixels must
// outlive it.
struct Image {
  int width;
  int height;
  std::span<const std::uint8_t> indices;
  std::uint8_t background;
};

// The bounds are inclusive, and everything but `count` has a meaning only when `count` is above
// zero.
struct Difference {
  std::size_t count = 0;
  int min_x = 0;
  int min_y = 0;
  int max_x = 0;
  int max_y = 0;
  int first_x = 0;
  int first_y = 0;
  std::uint8_t expected = 0;
  std::uint8_t actual = 0;
};

// False when the picture cannot be encoded or written. An error from creating the directory is not
// looked at here, because the write into a missing directory then fails. The two calls signal in
// opposite ways: an empty PNG is a failure, an empty result of WriteFileSafely a success.
bool WritePng(const fs::path& path, const Image& image) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  const std::vector<std::uint8_t> png =
      IndexedPng(image.width, image.height, image.indices, image.background);
  return !png.empty() && WriteFileSafely(path, png).empty();
}

// `expected` must hold as many indices as `actual`. The scan goes row by row, so the first
// difference is the leftmost one in the topmost differing row and already fixes min_y, while max_y
// just takes the current row. min_x still needs a minimum, as a lower row may differ further left:
// differences at (5, 2) and (3, 4) give first (5, 2) and the box (3, 2)-(5, 4).
Difference Compare(std::span<const std::uint8_t> expected, const Image& actual) {
  Difference difference;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * actual.width + x;
      if (expected[at] == actual.indices[at]) continue;
      if (difference.count == 0) {
        difference.first_x = difference.min_x = x;
        difference.first_y = difference.min_y = y;
        difference.expected = expected[at];
        difference.actual = actual.indices[at];
      }
      ++difference.count;
      difference.min_x = std::min(difference.min_x, x);
      difference.max_x = std::max(difference.max_x, x);
      difference.max_y = y;
    }
  }
  return difference;
}

// Both spans must be equally long. A difference wins over the silhouette, so a pixel expected as 4
// but drawn as 0 is still marked; unchanged pixels of index 0 stay 0 and leave the backdrop empty.
std::vector<std::uint8_t> DiffIndices(std::span<const std::uint8_t> expected,
                                      std::span<const std::uint8_t> actual) {
  std::vector<std::uint8_t> diff(actual.size());
  for (std::size_t i = 0; i < diff.size(); ++i) {
    if (expected[i] != actual[i]) {
      diff[i] = kDiffChanged;
    } else {
      diff[i] = actual[i] == 0 ? 0 : kDiffUnchanged;
    }
  }
  return diff;
}

// Outside a running test GoogleTest has no current test info, and the hint then goes without the
// example command.
std::string UpdateHint() {
  std::string hint = "run with " + std::string(kUpdateVariable) + "=1";
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test != nullptr) {
    hint += " (e.g. " + std::string(kUpdateVariable) +
            "=1 velmora_tests --gtest_filter=" + test->test_suite_name() + "." + test->name() + ")";
  }
  return hint + " and review the written file";
}

}  // namespace

GoldenOptions DefaultGoldenOptions() {
  // getenv needs a terminated string, which data() gives only because the view covers a whole
  // literal. Values other than "1", such as "true", leave update mode off.
  const char* update = std::getenv(kUpdateVariable.data());
  return {VELMORA_GOLDEN_DIR, VELMORA_TEST_OUTPUT_DIR,
          update != nullptr && std::string_view(update) == "1"};
}

::testing::AssertionResult MatchesGolden(const std::string& name, const Framebuffer& frame) {
  return MatchesGolden(DefaultGoldenOptions(), name, frame);
}

::testing::AssertionResult MatchesGolden(const std::string& name, int width, int height,
                                         std::span<const std::uint8_t> indices) {
  return MatchesGolden(DefaultGoldenOptions(), name, width, height, indices);
}

::testing::AssertionResult MatchesGolden(const GoldenOptions& options, const std::string& name,
                                         const Framebuffer& frame) {
  return MatchesGolden(options, name, kScreenWidth, kScreenHeight, frame.Pixels(),
                       frame.State().background);
}

::testing::AssertionResult MatchesGolden(const GoldenOptions& options, const std::string& name,
                                         int width, int height,
                                         std::span<const std::uint8_t> indices,
                                         std::uint8_t background) {
  const Image actual{width, height, indices, background};
  // Negative sizes are clamped to 0 before the cast, which would otherwise turn them into huge
  // unsigned numbers.
  const std::size_t pixel_count =
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  if (width <= 0 || height <= 0 || indices.size() != pixel_count) {
    return ::testing::AssertionFailure()
           << name << ": " << indices.size() << " indices do not make a " << width << " x "
           << height << " image";
  }

  const fs::path golden_path = options.golden_dir / (name + ".png");
  const fs::path actual_path = options.output_dir / (name + "-ACTUAL.png");
  const fs::path diff_path = options.output_dir / (name + "-DIFF.png");
  // Files of an earlier failing run would otherwise pass for this run's.
  std::error_code error;
  fs::remove(actual_path, error);
  fs::remove(diff_path, error);

  // A missing golden and an unreadable one both come back as nullopt; the failure branch tells
  // them apart by asking whether the file exists.
  const std::optional<IndexedImage> golden = ReadIndexedPng(golden_path.string());
  const bool same_size = golden && golden->width == width && golden->height == height;
  // Only indices count, so frames that differ in nothing but the background colour match. This
  // test comes before the update branch, so a golden that already matches is not rewritten.
  if (same_size && std::ranges::equal(golden->indices, indices)) {
    return ::testing::AssertionSuccess();
  }

  // Update mode replaces a golden that is missing, unreadable, of another size or different in
  // pixels, and the check then passes.
  if (options.update) {
    const bool existed = fs::exists(golden_path, error);
    if (!WritePng(golden_path, actual)) {
      return ::testing::AssertionFailure() << name << ": cannot write golden " << golden_path;
    }
    std::cout << "[ GOLDEN   ] " << (existed ? "updated " : "created ") << golden_path << '\n';
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << name << ": ";
  if (!golden) {
    if (fs::exists(golden_path, error)) {
      failure << "golden " << golden_path << " is not a readable palette PNG; ";
    } else {
      failure << "no golden " << golden_path << "; to create it, ";
    }
    failure << UpdateHint();
  } else if (!same_size) {
    failure << "golden " << golden_path << " is " << golden->width << " x " << golden->height
            << ", the frame " << width << " x " << height;
  } else {
    // The golden is readable, of the same size and unequal here, so at least one pixel differs and
    // the box is valid. Its extent adds 1 because both edges belong to it. The indices are widened
    // to int, as a std::uint8_t would print as a character.
    const Difference difference = Compare(golden->indices, actual);
    failure << difference.count << " of " << pixel_count << " pixels differ from golden "
            << golden_path << "\n  bounding box (" << difference.min_x << ", " << difference.min_y
            << ")-(" << difference.max_x << ", " << difference.max_y << "), "
            << difference.max_x - difference.min_x + 1 << " x "
            << difference.max_y - difference.min_y + 1 << "\n  first at (" << difference.first_x
            << ", " << difference.first_y << "): expected " << int{difference.expected}
            << ", actual " << int{difference.actual};
    const std::vector<std::uint8_t> diff = DiffIndices(golden->indices, indices);
    if (WritePng(diff_path, {width, height, diff, 0})) {
      failure << "\n  diff: " << diff_path << " (differences in light red)";
    } else {
      failure << "\n  cannot write diff " << diff_path;
    }
  }
  // The actual frame is written for every kind of mismatch, also when there is no golden to diff
  // against. A failed write only adds to the message, since the check has failed already.
  if (WritePng(actual_path, actual)) {
    failure << "\n  actual: " << actual_path;
  } else {
    failure << "\n  cannot write actual " << actual_path;
  }
  return failure;
}

}  // namespace velmora
