/*
 * Encodes a frame as a PNG, writes it under a dated name and puts the outcome into words for the
 * window title. The write is skipped when no pictures folder is known or the encoder returned
 * nothing. The cause of a failure goes to standard error, while the title just says that saving
 * failed.
 */
#include "hosts/shared/screenshot.h"

#include <cstdio>
#include <optional>

#include "gfx/framebuffer.h"
#include "gfx/png_writer.h"
#include "hosts/shared/screenshot_files.h"
#include "hosts/shared/window_keys.h"

namespace velmora {

std::string SaveScreenshot(const std::filesystem::path& pictures, const LocalTime& time,
                           std::span<const std::uint8_t> shown, std::uint8_t background,
                           std::string* file_name) {
  const std::filesystem::path folder = pictures / kScreenshotSubfolder;
  const std::vector<std::uint8_t> png = IndexedPng(kScreenWidth, kScreenHeight, shown, background);
  // Holds the reason for the two cases that skip the write; WriteScreenshotFile puts its own here
  // when it fails.
  std::string why = pictures.empty() ? "no pictures folder is known" : "the frame is not a picture";
  const std::optional<std::filesystem::path> path =
      pictures.empty() || png.empty() ? std::nullopt : WriteScreenshotFile(folder, time, png, &why);
  if (path) {
    // On failure `file_name` keeps what it held.
    if (file_name != nullptr) *file_name = path->filename().string();
    return std::string(kWindowTitle) + " - snimek ulozen: " + path->filename().string();
  }
  std::fprintf(stderr, "velmora2: the screenshot could not be saved in %s: %s\n",
               folder.string().c_str(), why.c_str());
  return std::string(kWindowTitle) + " - snimek nelze ulozit";
}

}  // namespace velmora
