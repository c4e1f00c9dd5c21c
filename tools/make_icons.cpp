// velmora2-icons: writes the program's icon into an icon theme folder:
// SIZExSIZE/apps/velmora2.png for each installed size and
// scalable/apps/velmora2.svg (a build step).

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "gfx/png_writer.h"
#include "hosts/shared/app_icon.h"
#include "os/safe_file.h"

namespace {

// Creates the missing folders on the way and returns the path in either case. An error is not
// thrown here, so a failure has to show up when main writes into the folder.
std::filesystem::path AppsFolder(const std::filesystem::path& theme, const std::string& kind) {
  std::filesystem::path folder = theme / kind / "apps";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora2-icons THEME_FOLDER\n");
    return 64;
  }
  const std::filesystem::path theme = argv[1];
  for (const int size : velmora::kIconSizes) {
    // The theme's folder name for a size, so 48 gives "48x48".
    const std::string kind = std::to_string(size) + "x" + std::to_string(size);
    const std::string path = (AppsFolder(theme, kind) / "velmora2.png").string();
    const std::string reason =
        velmora::WriteFileSafely(path, velmora::ArgbPng(size, size, velmora::IconPixels(size)));
    if (!reason.empty()) {
      std::fprintf(stderr, "velmora2-icons: %s\n", reason.c_str());
      // The first failure ends the run, and icons already written stay in place.
      return 1;
    }
  }
  const std::filesystem::path svg_path = AppsFolder(theme, "scalable") / "velmora2.svg";
  const std::string svg = velmora::IconSvg();
  // The pointer refers to the text held in `svg`, which therefore has to live until the write
  // returns.
  const std::string reason = velmora::WriteFileSafely(
      svg_path, {reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()});
  if (!reason.empty()) {
    std::fprintf(stderr, "velmora2-icons: %s\n", reason.c_str());
    return 1;
  }
  return 0;
}
