/*
 * Carries out the window's screenshot and recording commands and gives back the title text to
 * show. One SessionRecording holds the state: ToggleRecording and EndRecording change it, and
 * Title follows it.
 */
#include "hosts/shared/window_actions.h"

#include <cstdio>

#include "hosts/shared/screenshot.h"
#include "hosts/shared/window_keys.h"
#include "runtime/session_journal.h"

namespace velmora {

std::string WindowActions::Screenshot(const std::filesystem::path& pictures, const LocalTime& now,
                                      std::span<const std::uint8_t> shown,
                                      std::uint8_t background) {
  std::string file_name;
  std::string notice = SaveScreenshot(pictures, now, shown, background, &file_name);
  // An empty name means there is no file to refer to, so no shot is journalled. The extension is
  // dropped: "a.png" is noted as "a".
  if (!file_name.empty()) JournalShot(std::filesystem::path(file_name).stem().string());
  return notice;
}

std::string WindowActions::ToggleRecording(const std::filesystem::path& pictures,
                                           const LocalTime& now) {
  if (recording_.Active()) return recording_.Stop(pictures);
  recording_.Start(now);
  // Start has already made the recording active, so this is the recording title.
  return Title();
}

void WindowActions::EndRecording(const std::filesystem::path& pictures) {
  if (!recording_.Active()) return;
  const std::string notice = recording_.Stop(pictures);
  std::fprintf(stderr, "velmora2: %s\n", notice.c_str());
}

const char* WindowActions::Title() const {
  return recording_.Active() ? kRecordingTitle : kWindowTitle;
}

std::string CopyNotice(bool copied) {
  return std::string(kWindowTitle) +
         (copied ? " - text obrazovky zkopirovan" : " - text nelze zkopirovat");
}

}  // namespace velmora
