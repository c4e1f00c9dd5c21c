/*
 * Finds the pictures folder in the text of a user-dirs.dirs file, and writes files named by date
 * and time beside those already there. PicturesFolder runs ParseEntry over the lines and falls
 * back to a folder in the home. WriteDatedFile makes the folder, then tries the names
 * DatedFileName builds for rising attempt numbers until a write succeeds or fails for another
 * reason than a taken name.
 */
#include "hosts/shared/screenshot_files.h"

#include <cstdio>
#include <system_error>

#include "os/safe_file.h"

namespace velmora {
namespace {

// Bounds the search for a free name within one second.
constexpr int kMaxAttempts = 1000;

struct Entry {
  bool found = false;                           // the line sets XDG_PICTURES_DIR
  std::optional<std::filesystem::path> folder;  // nullopt: set to nothing usable
  // The raw text after the equals sign, quotes included, for reporting a value that cannot be
  // used.
  std::string value;
};

// The value of a line `XDG_PICTURES_DIR="..."`, as the shell would read it:
// backslash escapes, "$HOME" only at its start.
Entry ParseEntry(std::string_view line, const std::filesystem::path& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  const std::size_t start = line.find_first_not_of(" \t");
  // A commented-out line ends here, since its first character after the blanks is `#`.
  if (start == std::string_view::npos || line.substr(start, kKey.size()) != kKey) return {};
  Entry entry{true, std::nullopt, std::string(line.substr(start + kKey.size()))};
  // For a key at the very end of the line substr gives an empty view and does not throw; the entry
  // is then found but has no folder.
  if (line.substr(start + kKey.size(), 1) != "\"") return entry;
  std::string value;
  bool closed = false;
  for (std::size_t i = start + kKey.size() + 1; i < line.size(); ++i) {
    // An escaped quote joins the value without closing it. A backslash that ends the line is kept
    // as a plain character, and the value stays unclosed.
    if (line[i] == '\\' && i + 1 < line.size()) {
      value.push_back(line[++i]);
    } else if (line[i] == '"') {
      closed = true;
      break;
    } else {
      value.push_back(line[i]);
    }
  }
  if (!closed) return entry;
  constexpr std::string_view kHome = "$HOME";
  // The name must end after `$HOME`, so `$HOMEX/a` is refused. From `$HOME/Shots` the rest is
  // `/Shots`; its slash is dropped because joining an absolute path would replace `home`.
  if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    const std::string rest = value.substr(kHome.size());
    entry.folder = rest.empty() || rest == "/" ? home : home / rest.substr(1);
  } else if (value.starts_with('/')) {
    entry.folder = std::filesystem::path(value);
  }
  return entry;
}

}  // namespace

std::filesystem::path PicturesFolder(std::string_view user_dirs, const std::filesystem::path& home,
                                     std::string* unused) {
  // The shell sources the file, so the last assignment wins.
  Entry last;
  while (!user_dirs.empty()) {
    const std::size_t end = user_dirs.find('\n');
    const std::string_view line = user_dirs.substr(0, end);
    // A last line without a newline takes all that is left, which ends the loop.
    user_dirs.remove_prefix(end == std::string_view::npos ? user_dirs.size() : end + 1);
    if (Entry entry = ParseEntry(line, home); entry.found) last = std::move(entry);
  }
  // A later unusable line overrides an earlier good one: its value is reported and the fallback is
  // used.
  if (last.found && !last.folder && unused != nullptr) *unused = last.value;
  return last.folder ? *last.folder : home / "Pictures";
}

std::string DatedFileName(std::string_view stem, std::string_view extension, const LocalTime& time,
                          int attempt) {
  char date[32];
  std::snprintf(date, sizeof date, "-%04d-%02d-%02d-%02d-%02d-%02d", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  std::string name(stem);
  name.append(date);
  // The first attempt carries no number, the second ends in `-2`.
  if (attempt > 1) name.append("-").append(std::to_string(attempt));
  return name.append(".").append(extension);
}

std::optional<std::filesystem::path> WriteDatedFile(
    const std::filesystem::path& folder, std::string_view stem, std::string_view extension,
    const LocalTime& time, std::span<const std::uint8_t> bytes, unsigned mode, std::string* why) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists is not an error here.
  if (error) {
    if (why != nullptr) *why = "cannot make " + folder.string() + ": " + error.message();
    return std::nullopt;
  }
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    std::filesystem::path path = folder / DatedFileName(stem, extension, time, attempt);
    const std::string reason = WriteFileSafely(path, bytes, {.mode = mode, .replace = false});
    if (reason.empty()) return path;
    // Taken, by an earlier screenshot or by whatever stands there: the next name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
      if (why != nullptr) *why = reason;
      return std::nullopt;
    }
  }
  if (why != nullptr) *why = "every name for this second is taken in " + folder.string();
  return std::nullopt;
}

std::string ScreenshotFileName(const LocalTime& time, int attempt) {
  return DatedFileName("velmora2", "png", time, attempt);
}

std::optional<std::filesystem::path> WriteScreenshotFile(const std::filesystem::path& folder,
                                                         const LocalTime& time,
                                                         std::span<const std::uint8_t> png,
                                                         std::string* why) {
  // The stem and extension match ScreenshotFileName and must change together with it. Mode 0644
  // lets the owner write and others read.
  return WriteDatedFile(folder, "velmora2", "png", time, png, 0644, why);
}

}  // namespace velmora
