#include "hosts/sdl/window_commands.h"

#include <string>

#include "hosts/shared/local_time.h"
#include "hosts/shared/screenshot.h"
#include "hosts/shared/screenshot_files.h"
#include "hosts/shared/window_keys.h"

namespace velmora {
namespace {

// By the key's place, or by its symbol where the X server has the key at a
// place of its own (a virtual keyboard, a remapped key).
PcKey PcKeyOfCommand(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_RETURN2 ||
      key.sym == SDLK_RETURN) {
    return {kEnterCode, false};
  }
  if (key.scancode == SDL_SCANCODE_KP_ENTER || key.sym == SDLK_KP_ENTER) return {kEnterCode, true};
  if (key.scancode == SDL_SCANCODE_PRINTSCREEN || key.sym == SDLK_PRINTSCREEN) {
    return kPrintScreenKey;
  }
  return {};
}

}  // namespace

bool WindowCommands::Take(const SDL_KeyboardEvent& key, SDL_Window* window,
                          std::span<const std::uint8_t> shown, std::uint8_t background,
                          std::int64_t now_ms) {
  const KeyModifiers modifiers{(key.keysym.mod & KMOD_SHIFT) != 0,
                               (key.keysym.mod & KMOD_CTRL) != 0, (key.keysym.mod & KMOD_ALT) != 0,
                               (key.keysym.mod & KMOD_NUM) != 0};
  const HostCommand command = HostCommandOf(PcKeyOfCommand(key.keysym), modifiers);
  if (command == HostCommand::kNone) return false;
  // A held key repeats; one switch or one file a press.
  if (key.repeat != 0) return true;
  if (command == HostCommand::kToggleFullscreen) {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SaveScreenshot(window, shown, background, now_ms);
  }
  return true;
}

void WindowCommands::SaveScreenshot(SDL_Window* window, std::span<const std::uint8_t> shown,
                                    std::uint8_t background, std::int64_t now_ms) {
  const std::string notice =
      velmora::SaveScreenshot(UserPicturesFolder(), PosixLocalTime(), shown, background);
  SDL_SetWindowTitle(window, notice.c_str());
  notice_until_ms_ = now_ms + kScreenshotNoticeMs;
  notice_shown_ = true;
}

void WindowCommands::Tick(SDL_Window* window, std::int64_t now_ms) {
  if (!notice_shown_ || now_ms < notice_until_ms_) return;
  SDL_SetWindowTitle(window, kWindowTitle);
  notice_shown_ = false;
}

}  // namespace velmora
