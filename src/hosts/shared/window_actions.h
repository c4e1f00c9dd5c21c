#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "hosts/shared/session_recording.h"
#include "runtime/host.h"

namespace velmora {

// What the window's own keys do beyond the window itself, the same in every
// desktop host: each host puts text on its clipboard and titles on its window
// with what these give, and takes the notice's title back after
// kScreenshotNoticeMs (to Title()).
class WindowActions {
 public:
  // Print Screen: the frame shown saved into `pictures` (screenshot.h) and
  // noted in the session's journal as a shot. Returns the notice.
  static std::string Screenshot(const std::filesystem::path& pictures, const LocalTime& now,
                                std::span<const std::uint8_t> shown, std::uint8_t background);

  // Ctrl+Alt+R: starts a recording or stops it and writes it into
  // `pictures`. Returns the title to show: Title() for as long as it records
  // once started, a notice once stopped.
  std::string ToggleRecording(const std::filesystem::path& pictures, const LocalTime& now);
  bool Recording() const { return recording_.Active(); }

  // The window is closing: a recording still running is written, and what
  // became of it told on standard error.
  void EndRecording(const std::filesystem::path& pictures);

  // The window's title when no notice is shown.
  const char* Title() const;

 private:
  SessionRecording recording_;
};

// The notice after Ctrl+Shift+C or Ctrl+Insert has put the screen's text
// (PlainText of ReadScreenText, gfx/screen_text.h) on the clipboard, or not.
std::string CopyNotice(bool copied);

}  // namespace velmora
