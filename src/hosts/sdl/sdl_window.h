#pragma once

#include <SDL.h>

#include <string>

#include "hosts/posix_desktop/window_commands.h"

namespace velmora {

// The SDL window as the window's commands see it: its title, SDL's
// clipboard, and SDL's own desktop fullscreen, switched at once each press.
class SdlCommandWindow final : public CommandWindow {
 public:
  explicit SdlCommandWindow(SDL_Window* window) : window_(window) {}
  void SetTitle(const std::string& utf8) override;
  bool SetClipboard(const std::string& utf8) override;
  void AskFullscreen(std::int64_t now_ms) override;

 private:
  SDL_Window* window_;
};

}  // namespace velmora
