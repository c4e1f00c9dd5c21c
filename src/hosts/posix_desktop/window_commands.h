#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/shared/shown_frame.h"
#include "hosts/shared/window_actions.h"
#include "hosts/shared/window_keys.h"

namespace velmora {

// What a desktop host's window does for the commands of its own keys.
class CommandWindow {
 public:
  virtual void SetTitle(const std::string& utf8) = 0;
  // False when the text could not be put on the clipboard.
  virtual bool SetClipboard(const std::string& utf8) = 0;
  // One more Alt+Enter switch, after those asked for before it.
  virtual void AskFullscreen(std::int64_t now_ms) = 0;

 protected:
  ~CommandWindow() = default;
};

// The keys the window keeps for itself (HostCommandOf), the same in the SDL
// and the X11 host: Alt+Enter switches fullscreen, Print Screen saves the
// frame shown as a PNG into the pictures folder and names the file in the
// title for two seconds, Ctrl+Shift+C and Ctrl+Insert put the screen's text
// on the clipboard, Ctrl+Alt+R starts and stops recording the session (the
// title says so meanwhile). A held key repeats; one switch or one file a
// press.
class WindowCommands {
 public:
  // A new window: no notice shown.
  void Open() { notice_shown_ = false; }

  // Carries out `command` of a press that is `fresh` (not the key held
  // down); `shown` is what the window shows.
  void Take(HostCommand command, bool fresh, CommandWindow& window, const ShownFrame& shown,
            std::int64_t now_ms);

  // Writes a recording still running; the window is closing.
  void EndRecording();

  // Puts the title back once its notice has been shown long enough.
  void Tick(CommandWindow& window, std::int64_t now_ms);
  // When Tick next has work, so that a wait ends then; nullopt: never.
  std::optional<std::int64_t> NextTickMs() const;

 private:
  void ShowNotice(CommandWindow& window, const std::string& notice, std::int64_t now_ms);

  WindowActions actions_;
  std::int64_t notice_until_ms_ = 0;
  bool notice_shown_ = false;
};

}  // namespace velmora
