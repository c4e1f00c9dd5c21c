#include "hosts/shared/screenshot_files.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace velmora {
namespace {

constexpr int kMaxAttempts = 1000;

// Creates an empty file at `path`, failing when anything is there already:
// one check and creation, so two screenshots cannot both take a name. (The C
// library's "x" mode is not honoured by every Windows runtime.)
bool CreateExclusively(const std::filesystem::path& path) {
#ifdef _WIN32
  const int file =
      _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (file < 0) return false;
  _close(file);
#else
  const int file = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (file < 0) return false;
  close(file);
#endif
  return true;
}

// The value of a line `XDG_PICTURES_DIR="..."`, as the shell would read it:
// backslash escapes, "$HOME" only at its start.
std::optional<std::filesystem::path> ParseEntry(std::string_view line,
                                                const std::filesystem::path& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.substr(start, kKey.size()) != kKey) {
    return std::nullopt;
  }
  std::string value;
  bool closed = false;
  for (std::size_t i = start + kKey.size(); i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      value.push_back(line[++i]);
    } else if (line[i] == '"') {
      closed = true;
      break;
    } else {
      value.push_back(line[i]);
    }
  }
  if (!closed) return std::nullopt;
  constexpr std::string_view kHome = "$HOME";
  if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    const std::string rest = value.substr(kHome.size());
    return rest.empty() || rest == "/" ? home : home / rest.substr(1);
  }
  if (!value.starts_with('/')) return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path PicturesFolder(std::string_view user_dirs,
                                     const std::filesystem::path& home) {
  // The shell sources the file, so the last assignment wins.
  std::optional<std::filesystem::path> folder;
  while (!user_dirs.empty()) {
    const std::size_t end = user_dirs.find('\n');
    const std::string_view line = user_dirs.substr(0, end);
    user_dirs.remove_prefix(end == std::string_view::npos ? user_dirs.size() : end + 1);
    if (auto entry = ParseEntry(line, home)) folder = std::move(entry);
  }
  return folder ? *folder : home / "Pictures";
}

std::filesystem::path UserPicturesFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path config = config_home != nullptr && *config_home == '/'
                                           ? std::filesystem::path(config_home)
                                           : std::filesystem::path(home) / ".config";
  std::ifstream file(config / "user-dirs.dirs");
  std::ostringstream text;
  text << file.rdbuf();
  return PicturesFolder(text.str(), home);
}

std::string ScreenshotFileName(const LocalTime& time, int attempt) {
  char name[64];
  const int length =
      std::snprintf(name, sizeof name, "velmora2-%04d-%02d-%02d-%02d-%02d-%02d", time.year,
                    time.month, time.day, time.hour, time.minute, time.second);
  if (attempt > 1 && length > 0 && static_cast<std::size_t>(length) < sizeof name) {
    std::snprintf(name + length, sizeof name - length, "-%d", attempt);
  }
  return std::string(name) + ".png";
}

std::optional<std::filesystem::path> ClaimScreenshotFile(const std::filesystem::path& folder,
                                                         const LocalTime& time) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::nullopt;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    std::filesystem::path path = folder / ScreenshotFileName(time, attempt);
    if (CreateExclusively(path)) return path;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace velmora
