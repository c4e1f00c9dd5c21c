#include "hosts/shared/screenshot.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "gfx/framebuffer.h"
#include "gfx/png_writer.h"
#include "hosts/shared/screenshot_files.h"
#include "hosts/shared/window_keys.h"

namespace velmora {

std::string SaveScreenshot(const std::filesystem::path& pictures, const LocalTime& time,
                           std::span<const std::uint8_t> shown, std::uint8_t background) {
  const std::filesystem::path folder = pictures / kScreenshotSubfolder;
  const std::optional<std::filesystem::path> path =
      pictures.empty() ? std::nullopt : ClaimScreenshotFile(folder, time);
  if (path && WriteIndexedPng(*path, kScreenWidth, kScreenHeight, shown, background)) {
    return std::string(kWindowTitle) + " - snimek ulozen: " + path->filename().string();
  }
  std::error_code ignored;
  if (path) std::filesystem::remove(*path, ignored);
  std::fprintf(stderr, "velmora2: the screenshot could not be saved in %s\n",
               folder.string().c_str());
  return std::string(kWindowTitle) + " - snimek nelze ulozit";
}

}  // namespace velmora
