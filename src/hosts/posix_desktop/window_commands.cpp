/*
 * Carries out the window's own key commands and shows their outcome in the title. A notice put up
 * by Take stays until a Tick at or past its end time puts the standing title back. NextTickMs
 * gives that time to the wait, so all callers must pass times of one clock.
 */
#include "hosts/posix_desktop/window_commands.h"

#include "gfx/screen_text.h"
#include "hosts/shared/local_time.h"
#include "hosts/shared/screenshot_files.h"

namespace velmora {

void WindowCommands::Take(HostCommand command, bool fresh, CommandWindow& window,
                          const ShownFrame& shown, std::int64_t now_ms) {
  if (command == HostCommand::kNone || !fresh) return;
  if (command == HostCommand::kToggleFullscreen) {
    window.AskFullscreen(now_ms);
  } else if (command == HostCommand::kCopyText) {
    const std::string text = PlainText(ReadScreenText(shown.pixels, shown.glyphs));
    ShowNotice(window, CopyNotice(window.SetClipboard(text)), now_ms);
  } else if (command == HostCommand::kRecordSession) {
    const std::string title = actions_.ToggleRecording(UserPicturesFolder(), PosixLocalTime());
    if (actions_.Recording()) {
      // Set without a notice, so no end time is started for it.
      window.SetTitle(title);
    } else {
      ShowNotice(window, title, now_ms);
    }
  } else {
    ShowNotice(window,
               WindowActions::Screenshot(UserPicturesFolder(), PosixLocalTime(), shown.pixels,
                                         shown.background),
               now_ms);
  }
}

void WindowCommands::EndRecording() {
  actions_.EndRecording(UserPicturesFolder());
}

void WindowCommands::ShowNotice(CommandWindow& window, const std::string& notice,
                                std::int64_t now_ms) {
  window.SetTitle(notice);
  // A new notice replaces the end time of one still showing: put up at 1000 and again at 1500, it
  // ends kScreenshotNoticeMs after 1500.
  notice_until_ms_ = now_ms + kScreenshotNoticeMs;
  notice_shown_ = true;
}

std::optional<std::int64_t> WindowCommands::NextTickMs() const {
  return notice_shown_ ? std::optional<std::int64_t>(notice_until_ms_) : std::nullopt;
}

void WindowCommands::Tick(CommandWindow& window, std::int64_t now_ms) {
  if (!notice_shown_ || now_ms < notice_until_ms_) return;
  // The title is asked for now, not saved when the notice went up, so a recording begun or ended
  // meanwhile counts.
  window.SetTitle(actions_.Title());
  notice_shown_ = false;
}

}  // namespace velmora
