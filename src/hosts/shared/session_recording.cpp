#include "hosts/shared/session_recording.h"

#include <cstdio>
#include <system_error>

#include "hosts/shared/screenshot_files.h"
#include "hosts/shared/session_script.h"
#include "hosts/shared/window_keys.h"
#include "os/safe_file.h"
#include "runtime/session_journal.h"

namespace velmora {
namespace {

constexpr int kMaxAttempts = 1000;

}  // namespace

std::string SessionFileName(const LocalTime& time, int attempt) {
  char name[80];
  const int length =
      std::snprintf(name, sizeof name, "velmora2-session-%04d-%02d-%02d-%02d-%02d-%02d", time.year,
                    time.month, time.day, time.hour, time.minute, time.second);
  if (attempt > 1 && length > 0 && static_cast<std::size_t>(length) < sizeof name) {
    std::snprintf(name + length, sizeof name - length, "-%d", attempt);
  }
  return std::string(name) + ".txt";
}

void SessionRecording::Start(const LocalTime& now) {
  JournalRecordingStarted();
  started_ = now;
  active_ = true;
}

std::string SessionRecording::Stop(const std::filesystem::path& pictures) {
  active_ = false;
  const std::string script = SessionScript(Journal(), JournalNowMs());
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
  const std::filesystem::path folder = pictures / kScreenshotSubfolder;
  std::string why = "no pictures folder is known";
  std::error_code error;
  if (!pictures.empty()) std::filesystem::create_directories(folder, error);
  if (!pictures.empty() && error) why = error.message();
  for (int attempt = 1; !pictures.empty() && !error && attempt <= kMaxAttempts; ++attempt) {
    const std::filesystem::path path = folder / SessionFileName(started_, attempt);
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) continue;
    why = WriteFileSafely(path, bytes, {.mode = 0600, .replace = false});
    if (why.empty()) {
      return std::string(kWindowTitle) + " - zaznam ulozen: " + path.filename().string();
    }
    break;
  }
  std::fprintf(stderr, "velmora2: the session could not be saved in %s: %s\n",
               folder.string().c_str(), why.c_str());
  return std::string(kWindowTitle) + " - zaznam nelze ulozit";
}

}  // namespace velmora
